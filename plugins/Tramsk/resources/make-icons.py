#!/usr/bin/python3
"""Draws the nine 32 x 32 icons of the primitives drop-down into resources/images/."""
import math
import os

from PIL import Image, ImageDraw

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
os.makedirs(here, exist_ok=True)
ink = (20, 60, 140, 255)
fill = (120, 170, 230, 255)


def icon(name, draw_fn):
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw_fn(ImageDraw.Draw(image))
    image.save(os.path.join(here, name + ".png"))


def point(d):
    d.line([(16, 4), (16, 28)], fill=ink, width=2)
    d.line([(4, 16), (28, 16)], fill=ink, width=2)
    d.rectangle([12, 12, 20, 20], fill=fill, outline=(0, 0, 0, 255))


def line(d):
    d.line([(5, 27), (27, 5)], fill=ink, width=3)
    d.rectangle([3, 25, 7, 29], fill=fill, outline=ink)
    d.rectangle([25, 3, 29, 7], fill=fill, outline=ink)


def polygon(d):
    d.line([(4, 26), (10, 8), (20, 20), (28, 6)], fill=ink, width=3)


def circle(d):
    d.ellipse([4, 4, 28, 28], outline=ink, width=3)


def ellipse(d):
    d.ellipse([2, 9, 30, 23], outline=ink, width=3)


def curve(d):
    pts = [(4 + t, 16 - 10 * math.sin(t / 24 * 2 * math.pi)) for t in range(0, 25)]
    d.line(pts, fill=ink, width=3)


def rectangle(d):
    d.rectangle([4, 8, 28, 24], outline=ink, width=3)


def arc(d):
    d.arc([4, 4, 28, 28], start=180, end=360, fill=ink, width=3)


def ngons(d):
    pts = [(16 + 12 * math.cos(math.radians(90 + 72 * k)), 16 - 12 * math.sin(math.radians(90 + 72 * k)))
           for k in range(5)]
    d.polygon(pts, outline=ink, width=3)


for name, fn in [("point", point), ("line", line), ("polygon", polygon), ("circle", circle),
                 ("ellipse", ellipse), ("curve", curve), ("rectangle", rectangle), ("arc", arc),
                 ("ngons", ngons)]:
    icon(name, fn)
