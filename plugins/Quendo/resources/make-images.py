#!/usr/bin/python3
# Draws the plug-in's seven 32 x 32 icons (RGBA PNG) into images/. Run it again after a change.
from PIL import Image, ImageDraw
import os

HERE = os.path.dirname(os.path.abspath(__file__))
GROUND = (214, 178, 112, 255)
EDGE = (60, 40, 24, 255)
LOAD = (200, 40, 40, 255)


def canvas(ground=True):
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    if ground:
        draw.rectangle([1, 24, 30, 30], fill=GROUND, outline=EDGE)
    return image, draw


def arrow(draw, x, top, bottom=23):
    draw.line([x, top, x, bottom], fill=LOAD, width=2)
    draw.polygon([(x - 3, bottom - 4), (x + 3, bottom - 4), (x, bottom)], fill=LOAD)


def save(image, name):
    image.save(os.path.join(HERE, "images", name))


image, draw = canvas()
for x in (4, 10, 16, 22, 28):
    arrow(draw, x, 4)
draw.line([3, 4, 29, 4], fill=LOAD, width=2)
save(image, "caricouniforme.png")

image, draw = canvas()
for x in (10, 16, 22):
    arrow(draw, x, 8)
draw.line([9, 8, 23, 8], fill=LOAD, width=2)
save(image, "cariconastriforme.png")

image, draw = canvas()
arrow(draw, 16, 2)
save(image, "caricopuntiforme.png")

image, draw = canvas()
for x in (6, 13, 20, 27):
    arrow(draw, x, 12 - (x - 6) // 3)
save(image, "caricolineare.png")

image, draw = canvas()
draw.arc([6, 4, 26, 24], 200, 340, fill=LOAD, width=2)
draw.polygon([(24, 6), (28, 12), (21, 12)], fill=LOAD)
save(image, "coppiaconcentrata.png")

image, draw = canvas()
for cx in (9, 23):
    draw.arc([cx - 7, 6, cx + 7, 20], 200, 340, fill=LOAD, width=2)
    draw.polygon([(cx + 5, 7), (cx + 8, 12), (cx + 2, 12)], fill=LOAD)
save(image, "coppiadistribuita.png")

image, draw = canvas()
arrow(draw, 10, 6)
arrow(draw, 22, 6)
save(image, "carico.png")
