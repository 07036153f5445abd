#!/usr/bin/python3
# Draws the plug-in's 32 x 32 icons (RGBA PNG) into images/. Run it again after a change.
from PIL import Image, ImageDraw
import os

HERE = os.path.dirname(os.path.abspath(__file__))
EDGE = (50, 50, 50, 255)


def new():
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def save(image, name):
    image.save(os.path.join(HERE, "images", name))


# A calculation: a pocket calculator.
image, draw = new()
draw.rectangle([6, 2, 25, 29], fill=(90, 110, 140, 255), outline=EDGE)
draw.rectangle([9, 5, 22, 11], fill=(200, 230, 200, 255), outline=EDGE)
for row in range(3):
    for col in range(3):
        x, y = 9 + col * 5, 14 + row * 5
        draw.rectangle([x, y, x + 3, y + 3], fill=(235, 235, 235, 255))
save(image, "calculation.png")

# Removing results: a sheet of results with a red cross.
image, draw = new()
draw.rectangle([5, 3, 22, 28], fill=(250, 250, 250, 255), outline=EDGE)
for y in (8, 12, 16, 20):
    draw.line([8, y, 19, y], fill=(120, 120, 120, 255))
draw.line([16, 16, 29, 29], fill=(200, 30, 30, 255), width=3)
draw.line([29, 16, 16, 29], fill=(200, 30, 30, 255), width=3)
save(image, "delete_results.png")

# Diagrams: a moment diagram along a vertical wall.
image, draw = new()
draw.line([8, 2, 8, 30], fill=EDGE, width=2)
draw.polygon([(8, 3), (16, 9), (24, 16), (16, 23), (8, 29)], fill=(80, 140, 220, 200), outline=(30, 60, 160, 255))
save(image, "diagrammi.png")

# Printing the report: a printer with a sheet.
image, draw = new()
draw.rectangle([9, 3, 23, 13], fill=(255, 255, 255, 255), outline=EDGE)
draw.rectangle([3, 12, 28, 24], fill=(150, 150, 160, 255), outline=EDGE)
draw.rectangle([9, 20, 23, 29], fill=(255, 255, 255, 255), outline=EDGE)
save(image, "print.png")

# Reinforcement: the section of a wall with its bars and a stirrup.
image, draw = new()
draw.rectangle([4, 4, 27, 27], fill=(200, 200, 200, 255), outline=EDGE)
draw.rectangle([8, 8, 23, 23], outline=(30, 30, 30, 255))
for x, y in ((8, 8), (23, 8), (8, 23), (23, 23), (15, 8), (15, 23)):
    draw.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(30, 30, 30, 255))
save(image, "armatura.png")
