#!/usr/bin/python3
# Draws the plug-in's three 32 x 32 icons (RGBA PNG) into images/. Run it again after a change.
from PIL import Image, ImageDraw
import os

HERE = os.path.dirname(os.path.abspath(__file__))
EDGE = (50, 50, 50, 255)
PILE = (129, 129, 129, 255)
BEAM = (170, 170, 170, 255)
GROUND = (214, 178, 112, 255)


def save(image, name):
    image.save(os.path.join(HERE, "images", name))


# The wall of piles: a capping beam over three piles in the ground.
image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
draw = ImageDraw.Draw(image)
draw.rectangle([1, 14, 30, 30], fill=GROUND)
for x in (5, 14, 23):
    draw.rectangle([x, 8, x + 4, 30], fill=PILE, outline=EDGE)
draw.rectangle([2, 4, 29, 9], fill=BEAM, outline=EDGE)
save(image, "pilesheetpiling.png")

# A material: a hatched block.
image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
draw = ImageDraw.Draw(image)
draw.rectangle([3, 6, 28, 26], fill=(200, 200, 215, 255), outline=EDGE)
for x in range(-20, 32, 6):
    draw.line([x, 26, x + 20, 6], fill=(110, 110, 140, 255))
draw.rectangle([3, 6, 28, 26], outline=EDGE)
save(image, "material.png")

# A design criterion: a check mark on a sheet.
image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
draw = ImageDraw.Draw(image)
draw.rectangle([6, 3, 25, 29], fill=(250, 250, 240, 255), outline=EDGE)
draw.line([10, 17, 14, 22, 22, 9], fill=(30, 140, 40, 255), width=3)
save(image, "criterion.png")
