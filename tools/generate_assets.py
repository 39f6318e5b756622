#!/usr/bin/env python3
"""Makes Scrap Rush's sprites and sounds from code: assets/sprites/*.png and assets/sounds/*.wav.

    python3 tools/generate_assets.py                 # everything, into the project's assets/
    python3 tools/generate_assets.py --only sprites  # or: sounds
    python3 tools/generate_assets.py --out /tmp/a    # somewhere else (folders are created)

Only the Python 3 standard library is used. The output is the same on every run.
"""
import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from assetgen import sounds, sprites, track_sprites, vehicle_icons  # noqa: E402


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets"), help="the assets folder to write into")
    parser.add_argument("--only", choices=["sprites", "sounds"], help="make one kind only")
    parser.add_argument("names", nargs="*", help="file names to make (default: all of the kind)")
    args = parser.parse_args(argv)

    jobs = []
    if args.only in (None, "sprites"):
        jobs += [("sprites", name, paint) for name, paint in sprites.SPRITES.items()]
        jobs += [("sprites", name, paint) for name, paint in vehicle_icons.SPRITES.items()]
        jobs += [("sprites", name, paint) for name, paint in track_sprites.SPRITES.items()]
    if args.only in (None, "sounds"):
        jobs += [("sounds", name, make) for name, make in sounds.SOUNDS.items()]
    if args.names:
        unknown = set(args.names) - {name for _, name, _ in jobs}
        if unknown:
            parser.error("unknown file name(s): " + ", ".join(sorted(unknown)))
        jobs = [j for j in jobs if j[1] in args.names]

    for folder, name, make in jobs:
        out_dir = os.path.join(args.out, folder)
        os.makedirs(out_dir, exist_ok=True)
        path = os.path.join(out_dir, name)
        start = time.time()
        if folder == "sprites":
            make().save(path)
        else:
            sounds.write_wav(path, make())
        print("%-8s %-28s %6.1f s" % (folder, name, time.time() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
