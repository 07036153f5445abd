#!/usr/bin/python3
# Draws the 32 x 32 icons (RGBA PNG) of the view-tool plug-ins (Zarrow, Pimbo, Erdlan, Plaiden)
# into <plugin>/resources/images/. Run it again after a change.
from PIL import Image, ImageDraw
import os

PLUGINS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EDGE = (40, 40, 40, 255)
GREEN = (40, 170, 60, 255)
BLUE = (50, 110, 200, 255)
RED = (200, 50, 40, 255)


def save(plugin, name, draw_it):
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw_it(ImageDraw.Draw(image))
    image.save(os.path.join(PLUGINS, plugin, "resources", "images", name + ".png"))


def cube(d, colour=(120, 200, 130, 160)):
    d.polygon([(6, 12), (18, 12), (18, 26), (6, 26)], fill=colour, outline=EDGE)
    d.polygon([(6, 12), (12, 6), (24, 6), (18, 12)], fill=colour, outline=EDGE)
    d.polygon([(18, 12), (24, 6), (24, 20), (18, 26)], fill=colour, outline=EDGE)


def clipbox(d):
    cube(d)


def clipbox2p(d):
    cube(d)
    for x, y in ((6, 26), (24, 6)):
        d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=RED, outline=EDGE)


def clipboxorig(d):
    cube(d)
    d.line([15, 19, 29, 19], fill=RED, width=2)
    d.line([15, 19, 15, 5], fill=GREEN, width=2)
    d.ellipse([12, 16, 18, 22], fill=BLUE, outline=EDGE)


def clipboxreset(d):
    cube(d, (200, 200, 200, 160))
    d.arc([4, 4, 28, 28], 200, 520, fill=BLUE, width=3)
    d.polygon([(4, 12), (10, 12), (6, 18)], fill=BLUE)


def image(d):
    d.rectangle([3, 5, 28, 26], fill=(230, 240, 255, 255), outline=EDGE)
    d.polygon([(5, 24), (13, 13), (19, 20), (22, 16), (27, 24)], fill=GREEN)
    d.ellipse([20, 7, 25, 12], fill=(250, 200, 40, 255))


def grabview(d):
    d.rounded_rectangle([2, 9, 29, 27], 4, fill=(90, 90, 100, 255), outline=EDGE)
    d.rectangle([10, 5, 20, 9], fill=(90, 90, 100, 255), outline=EDGE)
    d.ellipse([9, 11, 23, 25], fill=(200, 220, 255, 255), outline=EDGE)
    d.ellipse([13, 15, 19, 21], fill=BLUE)


def measuredist(d):
    d.line([4, 26, 27, 6], fill=EDGE, width=2)
    for x, y in ((4, 26), (27, 6)):
        d.ellipse([x - 3, y - 3, x + 3, y + 3], fill=RED, outline=EDGE)
    d.polygon([(8, 9), (20, 9), (20, 14), (8, 14)], fill=(250, 230, 60, 255), outline=EDGE)


def grid(d):
    d.rectangle([3, 3, 28, 28], fill=(245, 245, 245, 255), outline=EDGE)
    for v in (9, 15, 21):
        d.line([v + 1, 3, v + 1, 28], fill=BLUE, width=1)
        d.line([3, v + 1, 28, v + 1], fill=BLUE, width=1)


save("Zarrow", "clipbox", clipbox)
save("Zarrow", "clipbox2p", clipbox2p)
save("Zarrow", "clipboxorig", clipboxorig)
save("Zarrow", "clipboxreset", clipboxreset)
save("Pimbo", "image", image)
save("Pimbo", "grabview", grabview)
save("Erdlan", "measuredist", measuredist)
save("Plaiden", "grid", grid)
