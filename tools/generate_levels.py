#!/usr/bin/env python3
"""Writes the shipped levels into assets/: the level scenes (scenes/Level1.json ... Level8.json)
from their short descriptions in tools/assetgen/levels.py, their materials and scenery meshes, and
the track's templates (templates/track/: gates and gate rows, oil, wall, bricks, coin, speed pad,
flags, finish with podium), their box meshes and materials. The main scene's allScenes lists the
levels in play order. The track's sprites (flags, gate signs) come from generate_assets.py.

    python3 tools/generate_levels.py               # into the project's assets/
    python3 tools/generate_levels.py --out /tmp/a  # somewhere else
    python3 tools/generate_levels.py --check       # fail if the committed files differ

Only the Python 3 standard library is used. The output is the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import entity_json, levels  # noqa: E402


def main(argv):
    args = entity_json.generator_arguments(__doc__, argv)

    try:
        files = levels.files()
    except ValueError as e:
        print("tools/assetgen/levels.py: " + str(e), file=sys.stderr)
        return 1
    checked = entity_json.check_or_write(args.out, files, args.check)
    if checked is not None:
        return checked
    for level in levels.LEVELS:
        print("%-7s finish z %4d, %d racers, %d gate rows, %d oil, %d walls, %d coins, %d speed pads" % (
            level["name"], level["finish"], levels.racers(level), len(level["rows"]), len(level["oil"]),
            len(level["walls"]), sum(c[2] for c in level["coins"]), len(level["pads"])))
    print("%d files written" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
