"""Where the generators write: the content folder, one JSON file per asset, formatted the same way."""

import json
import os

ASSETS = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets"))


def write(rel, data):
    """Writes `data` as indented JSON to assets/<rel>, creating folders as needed."""
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")
