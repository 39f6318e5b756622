"""The level generator refuses a description that cannot make a race, naming the level and the
item; every shipped description passes."""
import copy
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

from assetgen import levels  # noqa: E402


class LevelDescriptions(unittest.TestCase):
    def test_shipped_levels_pass_and_get_harder(self):
        for level in levels.LEVELS:
            levels.check(level)
        rivals = [level["rivals"] for level in levels.LEVELS]
        self.assertEqual(rivals, sorted(rivals))
        self.assertGreaterEqual(len(levels.LEVELS), 8)
        self.assertEqual(len({level["theme"] for level in levels.LEVELS}), len(levels.LEVELS))

    def test_bad_items_are_named(self):
        base = next(level for level in levels.LEVELS if level["name"] == "Level3")
        cases = [
            (lambda l: l["narrows"].append((535, 0.0)), "Level3: the narrows at z 535 (gap at x 0) is not on the road"),
            (lambda l: l["narrows"].append((300, 4.0)), "Level3: the narrows at z 300 (gap at x 4) is not on the road"),
            (lambda l: l["narrows"].append((290, 0.0)), "Level3: the narrows at z 290 is too close to the gate row or "
                                                         "wall at z 285"),
            (lambda l: l["narrows"].append((336, 0.0)), "Level3: the narrows at z 336 is too close to the gate row or "
                                                         "wall at z 340"),
            (lambda l: l["rows"].append((460, ["Bike", "Boat"])), "Level3: the gate row at z 460 offers Boat"),
            (lambda l: l["oil"].append((538, 0.0)), "Level3: oil at z 538, x 0 is off the road before the finish"),
            (lambda l: l.update(rival_pace=0.93), "Level3: rival_pace 0.93 has no rival template"),
        ]
        for change, message in cases:
            level = copy.deepcopy(base)
            change(level)
            with self.assertRaises(ValueError) as caught:
                levels.check(level)
            self.assertIn(message, str(caught.exception))


if __name__ == "__main__":
    unittest.main()
