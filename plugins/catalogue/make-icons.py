#!/usr/bin/python3
# Draws the 32 x 32 icons (RGBA PNG) of the catalogue plug-ins into <plugin>/resources/images/.
# Run it again after a change.
from PIL import Image, ImageDraw
import os

PLUGINS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EDGE = (40, 40, 40, 255)


def save(plugin, name, draw_it):
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw_it(ImageDraw.Draw(image))
    image.save(os.path.join(PLUGINS, plugin, "resources", "images", name + ".png"))


def card(colour):
    return lambda d: d.rounded_rectangle([3, 3, 28, 28], 5, fill=colour, outline=EDGE)


def soil(d):
    d.rectangle([2, 10, 29, 29], fill=(196, 150, 90, 255), outline=EDGE)
    for x, y in ((7, 15), (16, 20), (23, 14), (10, 25), (24, 25)):
        d.ellipse([x - 2, y - 2, x + 2, y + 2], fill=(120, 80, 40, 255))
    d.rectangle([2, 6, 29, 10], fill=(90, 160, 60, 255), outline=EDGE)


def condition(d):
    card((250, 230, 160, 255))(d)
    for x in (10, 16, 22):
        d.line([x, 7, x, 20], fill=(200, 40, 40, 255), width=2)
        d.polygon([(x - 3, 18), (x + 3, 18), (x, 23)], fill=(200, 40, 40, 255))


def material(d):
    d.polygon([(16, 3), (29, 10), (16, 17), (3, 10)], fill=(190, 190, 200, 255), outline=EDGE)
    d.polygon([(3, 10), (16, 17), (16, 29), (3, 22)], fill=(150, 150, 165, 255), outline=EDGE)
    d.polygon([(29, 10), (16, 17), (16, 29), (29, 22)], fill=(120, 120, 135, 255), outline=EDGE)


def reinforcement(d):
    d.rectangle([4, 4, 27, 27], fill=(225, 225, 225, 255), outline=EDGE)
    for x in (9, 16, 23):
        d.line([x, 6, x, 25], fill=(160, 30, 30, 255), width=2)
    d.line([6, 16, 25, 16], fill=(160, 30, 30, 255), width=2)


def scenery(d):
    card((200, 225, 250, 255))(d)
    for y in (10, 16, 22):
        d.rectangle([8, y - 2, 12, y + 2], fill=(40, 110, 190, 255))
        d.line([15, y, 24, y], fill=EDGE, width=2)


def spectrum(d):
    d.line([4, 28, 4, 4], fill=EDGE)
    d.line([4, 28, 28, 28], fill=EDGE)
    d.line([5, 22, 10, 8, 15, 8, 20, 16, 28, 22], fill=(30, 90, 200, 255), width=2)


def criterion(d):
    card((210, 240, 210, 255))(d)
    d.line([9, 16, 14, 22, 23, 9], fill=(30, 130, 30, 255), width=3)


def section(d):
    d.polygon([(4, 4), (27, 4), (27, 9), (19, 9), (19, 22), (27, 22), (27, 27), (4, 27), (4, 22),
               (12, 22), (12, 9), (4, 9)], fill=(170, 170, 180, 255), outline=EDGE)


def rectangle(d):
    d.rectangle([8, 3, 23, 28], fill=(170, 170, 180, 255), outline=EDGE)


def circle(d):
    d.ellipse([4, 4, 27, 27], fill=(170, 170, 180, 255), outline=EDGE)


def grid(d):
    for x in range(6, 28, 5):
        for y in range(6, 28, 5):
            d.ellipse([x - 1, y - 1, x + 1, y + 1], fill=(200, 40, 40, 255))
    d.rectangle([4, 4, 27, 27], outline=EDGE)


save("Burdan", "loadcondition", condition)
save("Iskol", "material", material)
save("Armak", "reinforcement_set", reinforcement)
save("Oskelt", "scenery", scenery)
save("Ulvast", "spettro", spectrum)
save("Sodrik", "terreno", soil)
save("Yeltin", "criterion", criterion)
save("Helsk", "section", section)
save("Helsk", "section_r", rectangle)
save("Helsk", "section_c", circle)
save("Morwel", "centergrid", grid)
