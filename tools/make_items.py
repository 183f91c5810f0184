#!/usr/bin/env python3
"""Writes the small interface items shared by several screens, under assets/UI/Items/:
Item_RankIcon (a rank badge: icon, name, five level pips).

Run from the repository root: python3 tools/make_items.py
"""

from uikit import at, centred, image, label, node, reach, reach_each, write_ui

# The rank sprites draw their level themselves, so the pip row is hidden here; a screen that wants it shows
# "Level" through an override.
pips = node("Level", at([0.5, 0], [0.5, 0], [0, -4], [90, 14]), None, reach_each("Level_Pips", [
    node(str(i), at([0, 0.5], [0, 0.5], [i * 19, 0], [14, 14]), [image("SoftDisc", "#ffd23a")], active=False)
    for i in range(5)]), active=False)
rank_icon = node("Item_RankIcon", centred([0, 0], [96, 110]), None, [
    reach(node("Image_Icon", centred([0, 10], [64, 64]), [image("rank_none", preserveAspect=True)])),
    reach(label("Text_Name", at([0.5, 0], [0.5, 1], [0, 16], [160, 26]), "", 18)),
    pips,
])
write_ui("Items/Item_RankIcon.json", rank_icon)
