#!/usr/bin/python3
# Draws the plug-in's six 32 x 32 icons (RGBA PNG) into images/. Run it again after a change.
from PIL import Image, ImageDraw
import os

HERE = os.path.dirname(os.path.abspath(__file__))
BROWN = (150, 96, 52, 255)
SAND = (214, 178, 112, 255)
DARK = (60, 40, 24, 255)
WALL = (150, 150, 158, 255)
WALL_EDGE = (80, 80, 90, 255)
WATER = (40, 150, 200, 230)
WATER_EDGE = (20, 80, 140, 255)


def canvas():
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def layers(draw, x0, x1, tops):
    colours = [SAND, BROWN, SAND]
    for i, top in enumerate(tops):
        bottom = tops[i + 1] if i + 1 < len(tops) else 30
        draw.rectangle([x0, top, x1, bottom], fill=colours[i % 3], outline=DARK)


def save(image, name):
    image.save(os.path.join(HERE, "images", name))


# A straight layer: a band whose top rises at an angle.
image, draw = canvas()
draw.polygon([(2, 20), (29, 8), (29, 28), (2, 28)], fill=BROWN, outline=DARK)
draw.line([(2, 20), (29, 8)], fill=DARK, width=2)
save(image, "strato_rettilineo.png")

# A point layer: a band whose top is a polyline through marked points.
image, draw = canvas()
top = [(2, 18), (10, 10), (18, 14), (29, 6)]
draw.polygon(top + [(29, 28), (2, 28)], fill=BROWN, outline=DARK)
draw.line(top, fill=DARK, width=2)
for x, y in top:
    draw.rectangle([x - 2, y - 2, x + 2, y + 2], fill=(255, 255, 255, 255), outline=DARK)
save(image, "strato_punti.png")

# The uphill stratigraphy: layers on the right of a wall.
image, draw = canvas()
layers(draw, 12, 30, [6, 14, 22])
draw.rectangle([6, 2, 11, 30], fill=WALL, outline=WALL_EDGE)
save(image, "strat_monte.png")

# The downhill stratigraphy: a lower ground on the left of the wall.
image, draw = canvas()
layers(draw, 1, 19, [16, 23])
draw.rectangle([20, 2, 25, 30], fill=WALL, outline=WALL_EDGE)
save(image, "strat_valle.png")

# The groundwater: a water body under a wavy surface.
image, draw = canvas()
surface = [(2, 12), (7, 9), (12, 12), (17, 9), (22, 12), (27, 9), (30, 11)]
draw.polygon(surface + [(30, 29), (2, 29)], fill=WATER, outline=WATER_EDGE)
draw.line(surface, fill=WATER_EDGE, width=2)
draw.line([(6, 20), (11, 18), (16, 20), (21, 18), (26, 20)], fill=(200, 235, 255, 255), width=1)
save(image, "groundwater.png")

# A new layer: a layer with a green plus.
image, draw = canvas()
draw.rectangle([2, 14, 29, 28], fill=BROWN, outline=DARK)
draw.rectangle([2, 20, 29, 28], fill=SAND, outline=DARK)
draw.rectangle([13, 2, 19, 18], fill=(40, 160, 60, 255), outline=(20, 90, 30, 255))
draw.rectangle([8, 7, 24, 13], fill=(40, 160, 60, 255), outline=(20, 90, 30, 255))
draw.rectangle([14, 8, 18, 12], fill=(40, 160, 60, 255))
save(image, "add_strato.png")
