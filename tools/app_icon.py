"""The game's icon, drawn from its own pictures: its lit Christmas tree over its winter background, as one SVG.

The web edition's page icons (tools/web-page) and the desktop's (tools/desktop-icons) are made from it.
"""
import os
import re
import sys

ICON_BACKGROUND = "Background.svg"
ICON_ART = "ChristmasTreeOn.svg"


def embedded(path, prefix, x, y, w, h, fit):
    """One of the game's drawings as a nested <svg>, its ids renamed so that two drawings cannot clash."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = re.sub(r"<\?xml[^>]*\?>", "", text)
    text = re.sub(r"<title>.*?</title>", "", text, flags=re.S)
    text = re.sub(r'\bid="([^"]+)"', lambda m: f'id="{prefix}{m.group(1)}"', text)
    text = re.sub(r"url\(#([^)]+)\)", lambda m: f"url(#{prefix}{m.group(1)})", text)
    text = re.sub(r'href="#([^"]+)"', lambda m: f'href="#{prefix}{m.group(1)}"', text)
    head = re.search(r"<svg\b[^>]*>", text)
    if not head:
        sys.exit(f"{path} is not an SVG drawing")
    tag = head.group(0)
    tag = re.sub(r'\s(width|height|x|y|preserveAspectRatio)="[^"]*"', "", tag)
    tag = tag[:-1] + f' x="{x}" y="{y}" width="{w}" height="{h}" preserveAspectRatio="{fit}">'
    return text[:head.start()] + tag + text[head.end():]


def icon_svg(images, size, maskable):
    # A maskable icon is cut to a circle or a squircle by the system: full bleed, the tree inside the middle 70%.
    # A plain one is a rounded square of its own with the tree filling most of it.
    art = 0.66 if maskable else 0.82
    inner = size * art
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
             f'viewBox="0 0 {size} {size}" width="{size}" height="{size}">']
    if not maskable:
        radius = size * 0.18
        parts.append(f'<defs><clipPath id="icon-corner"><rect width="{size}" height="{size}" rx="{radius}"/>'
                     f'</clipPath></defs><g clip-path="url(#icon-corner)">')
    parts.append(embedded(os.path.join(images, ICON_BACKGROUND), "icon-bg-", 0, 0, size, size, "xMidYMax slice"))
    if not maskable:
        parts.append("</g>")
    offset = (size - inner) / 2
    parts.append(embedded(os.path.join(images, ICON_ART), "icon-art-", offset, offset + size * 0.01, inner, inner,
                          "xMidYMid meet"))
    parts.append("</svg>")
    return "\n".join(parts)
