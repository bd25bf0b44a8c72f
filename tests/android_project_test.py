#!/usr/bin/env python3
"""packaging/android/prepare.cmake writes the phone project's files from the publisher's id:
the default one and a publisher's, and refuses an id Android would not take."""
import os
import re
import subprocess
import tempfile
import unittest

REPO = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PREPARE = os.path.join(REPO, "packaging", "android", "prepare.cmake")
# As SDL2's android-project names itself.
GRADLE = 'android {\n    namespace "org.libsdl.app"\n    defaultConfig {\n' \
         '        applicationId "org.libsdl.app"\n    }\n}\n'


def prepare(project, app_id=None):
    args = ["cmake", f"-DANDROID_PROJECT={project}"]
    if app_id:
        args.append(f"-DCROWNKEEP_APP_ID={app_id}")
    return subprocess.run(args + ["-P", PREPARE], capture_output=True, text=True)


class PrepareTest(unittest.TestCase):
    def test_the_files_carry_the_id(self):
        publisher = open(os.path.join(REPO, "cmake", "Publisher.cmake"), encoding="utf-8").read()
        default = re.search(r'set\(CROWNKEEP_APP_ID "([^"]+)"', publisher).group(1)
        for app_id, given in ((default, None), ("net.crown_keep.play2", "net.crown_keep.play2")):
            with self.subTest(app_id=app_id), tempfile.TemporaryDirectory() as project:
                os.makedirs(os.path.join(project, "app"))
                with open(os.path.join(project, "app", "build.gradle"), "w") as f:
                    f.write(GRADLE)
                result = prepare(project, given)
                self.assertEqual(result.returncode, 0, result.stderr)
                main = os.path.join(project, "app", "src", "main")
                manifest = open(os.path.join(main, "AndroidManifest.xml")).read()
                self.assertIn(f'package="{app_id}"', manifest)
                self.assertIn(f'android:name="{app_id}.CrownKeepActivity"', manifest)
                self.assertNotRegex(manifest, r"@[A-Z_]+@")
                activity = os.path.join(main, "java", *app_id.split("."), "CrownKeepActivity.java")
                self.assertTrue(open(activity).read().startswith(f"package {app_id};\n"))
                gradle = open(os.path.join(project, "app", "build.gradle")).read()
                self.assertEqual(gradle, GRADLE.replace("org.libsdl.app", app_id))

    def test_an_id_android_refuses_is_refused(self):
        for bad in ("crownkeep", "local.crown-keep", "local.1game", "local..game"):
            with self.subTest(app_id=bad), tempfile.TemporaryDirectory() as project:
                result = prepare(project, bad)
                self.assertNotEqual(result.returncode, 0)
                self.assertIn("no Android application id", result.stderr)
                self.assertFalse(os.path.exists(os.path.join(project, "app")))


if __name__ == "__main__":
    unittest.main()
