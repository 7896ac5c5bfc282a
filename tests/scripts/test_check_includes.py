#!/usr/bin/env python3
"""The include check on small trees of its own: it passes a tree whose folders include only
downward and fails, naming the pair and the file, on each kind of fault."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'scripts', 'check-includes.py')
FLOORS = 'Floors, bottom first: `ground` < `data` < `shell` < `payroll`\n'


def run(files, floors=FLOORS):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, 'docs'))
        with open(os.path.join(root, 'docs', 'building.md'), 'w') as f:
            f.write('# Building\n\n' + floors + '\n')
        for path, text in files.items():
            full = os.path.join(root, 'src', path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, 'w') as f:
                f.write(text)
        p = subprocess.run([sys.executable, CHECK, '--strict', root], capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


DOWNWARD = {
    'ground/Decimal.h': '#pragma once\n#include <string>\n',
    'data/Tdm.h': '#pragma once\n#include "ground/Decimal.h"\n#include "ui_Tdm.h"\n',
    'shell/ui/TfMain.cpp': '#include "data/Tdm.h"\n#include "shell/ui/TfMain.h"\n#include "ground/Decimal.h"\n',
    'payroll/PayRun.cpp': '  #  include "shell/ui/TfMain.h"\n#include "data/Tdm.h"\n',
}


class CheckIncludes(unittest.TestCase):
    def test_a_downward_tree_passes(self):
        code, out = run(DOWNWARD)
        self.assertEqual(code, 0, out)
        self.assertIn('5 arrows between 4 floors', out)

    def test_faults_are_named(self):
        cases = [
            # (added file, its text, the words the check must print)
            ('data/Upgrade.cpp', '#include "shell/ui/TfMain.h"\n',
             ['data <-> shell', 'src/data/Upgrade.cpp:1', 'src/shell/ui/TfMain.cpp:1']),
            ('ground/Dialogs.cpp', '\n#include "payroll/PayRun.h"\n',
             ['ground -> payroll', 'a floor above it', 'src/ground/Dialogs.cpp:2']),
            ('lists/TfListe.cpp', '#include "data/Tdm.h"\n',
             ['src/lists: a folder of src/ missing from the floors']),
        ]
        for path, text, words in cases:
            with self.subTest(path=path):
                code, out = run({**DOWNWARD, path: text})
                self.assertEqual(code, 1, out)
                for w in words:
                    self.assertIn(w, out)

    def test_a_sub_folder_may_be_a_floor(self):
        floors = 'Floors, bottom first: `data` < `declarations/d112` < `declarations/d205`\n'
        files = {'data/Tdm.h': '', 'declarations/d112/Run.cpp': '#include "declarations/d205/Return.h"\n',
                 'declarations/d205/Return.h': '#include "data/Tdm.h"\n'}
        code, out = run(files, floors)
        self.assertEqual(code, 1, out)
        self.assertIn('declarations/d112 -> declarations/d205', out)

    def test_without_the_floors_line_it_stops(self):
        code, out = run(DOWNWARD, floors='no floors here\n')
        self.assertNotEqual(code, 0)
        self.assertIn('Floors, bottom first', out)


if __name__ == '__main__':
    unittest.main()
