#!/usr/bin/env python3
"""Writes the racers' designer data into assets/: the seven vehicle bodies
(templates/vehicles/), the racer templates (templates/racers/), the
effect templates (templates/effects/), the vehicle catalogue (data/) and their materials.

    python3 tools/generate_racers.py               # into the project's assets/
    python3 tools/generate_racers.py --out /tmp/a  # somewhere else
    python3 tools/generate_racers.py --check       # fail if the committed files differ

Only the Python 3 standard library is used. The output is the same on every run.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import entity_json, racers  # noqa: E402


def main(argv):
    args = entity_json.generator_arguments(__doc__, argv)

    files, bodies = racers.files()
    checked = entity_json.check_or_write(args.out, files, args.check)
    if checked is not None:
        return checked

    print("%-11s %-10s %5s %5s %7s" % ("vehicle", "part", "drop", "need", "pieces"))
    for b in bodies:
        for p in b.parts:
            need = (b.max_collision_count + 1) * p.drop_count
            print("%-11s %-10s %5d %5d %7d" % (b.type, p.name, p.drop_count, need, len(p.pieces)))
    print("%d files written" % len(files))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
