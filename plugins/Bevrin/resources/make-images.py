#!/usr/bin/python3
# Draws the plug-in's 32 x 32 anchor icon (RGBA PNG) into images/Objects/. Run it again after a
# change.
from PIL import Image, ImageDraw
import os

HERE = os.path.dirname(os.path.abspath(__file__))
WALL = (150, 120, 90, 255)
EDGE = (60, 40, 24, 255)
CABLE = (90, 90, 96, 255)
BULB = (170, 170, 178, 255)

image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
draw = ImageDraw.Draw(image)
# The wall, from the head down.
draw.rectangle([2, 1, 7, 30], fill=WALL, outline=EDGE)
# The free length leaving the wall, descending, then the bulb.
draw.line([7, 8, 18, 15], fill=CABLE, width=2)
draw.line([18, 15, 29, 22], fill=BULB, width=6)
draw.line([18, 15, 29, 22], fill=CABLE, width=1)
image.save(os.path.join(HERE, "images", "Objects", "tirante.png"))
