#!/usr/bin/env python3
"""Cases of scripts/check-engine-includes, each on a small project tree made in a temporary folder."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-engine-includes")

# Three modules: window links core; render links core and window; input links nothing.
BASE = {
    "engine/core/CMakeLists.txt": "scr_engine_module(core DEPS glm::glm)\n",
    "engine/core/image.h": "#pragma once\n#include <vector>\n",
    "engine/input/CMakeLists.txt": "scr_engine_module(input)\n",
    "engine/input/input.h": "#pragma once\n",
    "engine/window/CMakeLists.txt": "scr_engine_module(window DEPS engine_core engine_input PkgConfig::SDL2)\n",
    "engine/window/display.h": '#pragma once\n#include "core/image.h"\n#include "input/input.h"\n#include <SDL.h>\n',
    "engine/render/CMakeLists.txt": "# engine_input only through window\nscr_engine_module(render DEPS engine_core\n  engine_window)\n",
    "engine/render/graphics.h": '#pragma once\n#include "window/display.h"\n#include "render/mesh.h"\n',
    "engine/render/mesh.h": "#pragma once\n",
    "game/flow/game_manager.h": "#pragma once\n",
    "app/boot.h": "#pragma once\n",
}


def run(extra):
    """Runs the checker on BASE with `extra` files added or replaced: (exit status, output lines)."""
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**BASE, **extra}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, cwd=root)
        return done.returncode, done.stdout.splitlines()


class CheckEngineIncludes(unittest.TestCase):
    def test_a_tree_that_keeps_the_rules_passes(self):
        self.assertEqual(run({}), (0, []))

    def test_each_broken_rule_is_named_at_its_line(self):
        cases = [
            ("engine/render/a.cpp", '#include "render/mesh.h"\n#include "game/flow/game_manager.h"\n',
             'engine/render/a.cpp:2: includes "game/flow/game_manager.h" from game/: '
             "the engine never includes the game or the application"),
            ("engine/core/b.cpp", '#include "../../app/boot.h"\n',
             'engine/core/b.cpp:1: includes "../../app/boot.h" from app/: '
             "the engine never includes the game or the application"),
            ("engine/core/c.h", "#include <game/flow/game_manager.h>\n",
             'engine/core/c.h:1: includes "game/flow/game_manager.h" from game/: '
             "the engine never includes the game or the application"),
            # The fault the window and the renderer had: each including the other's headers.
            ("engine/window/d.h", '#pragma once\n#include "render/mesh.h"\n',
             'engine/window/d.h:2: includes "render/mesh.h" of module \'render\', which engine_window does '
             "not link (it links: core, input)"),
            # Reaching input through window's link is not enough: render must link it itself.
            ("engine/render/e.cpp", '  #  include "input/input.h"\n',
             'engine/render/e.cpp:1: includes "input/input.h" of module \'input\', which engine_render does '
             "not link (it links: core, window)"),
            ("engine/input/f.cpp", '#include "core/missing.h"\n',
             'engine/input/f.cpp:1: includes "core/missing.h" of module \'core\', which engine_input does '
             "not link (it links: no engine module)"),
        ]
        for file, text, expected in cases:
            with self.subTest(file=file):
                status, lines = run({file: text})
                self.assertEqual(status, 1)
                self.assertEqual(lines, [expected, "1 include rule violation(s)"])

    def test_links_added_with_target_link_libraries_count(self):
        lists = BASE["engine/render/CMakeLists.txt"] + "target_link_libraries(engine_render PRIVATE engine_input)\n"
        self.assertEqual(run({"engine/render/CMakeLists.txt": lists,
                              "engine/render/e.cpp": '#include "input/input.h"\n'}), (0, []))

    def test_a_module_folder_without_its_declaration_is_reported(self):
        status, lines = run({"engine/audio/CMakeLists.txt": "add_library(engine_audio STATIC a.cpp)\n"})
        self.assertEqual(status, 1)
        self.assertIn("no scr_engine_module(audio ...) in it", lines[0])


if __name__ == "__main__":
    unittest.main()
