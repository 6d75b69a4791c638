import os
import pathlib
import shutil
import subprocess

import pytest

ENTRY = "pair-sum (9.8.7) unstable; urgency=medium\n\n  * A change.\n\n -- Équipe pair-sum <team@example.org>  "


# The release's date as CMake reads it from the newest entry of the
# changelog, under a name that is not plain ASCII: the one dpkg gives, or,
# where dpkg reads none, none but a message that names the line.
@pytest.mark.parametrize("date", [
    "Sun, 13 Dec 2026 12:42:16 +0000", "Tue, 29 Feb 2028 23:59:58 -0930", "30 feb 1900 9:08:07 +2460",
    "Xyz,\t31 Dec 9999 23:59:59 -0001", "Tue, 29 Foo 2028 23:59:58 -0930", "Tue, 29 Feb 28 23:59:58 -0930",
    "Tue, 29 Feb 2028 24:00:00 -0930", "01 Jan 1899 00:00:00 +0000", "32 Jan 2028 12:00:00 +0000",
    "01 Jan 2028 12:60:00 +0000", "01 Jan 2028 12:00:60 +0000"])
def test_release_date(tmp_path, date):
    shutil.copytree(pathlib.Path(__file__).parents[1] / "cmake", tmp_path / "cmake")
    (tmp_path / "debian").mkdir()
    (tmp_path / "debian/changelog").write_text(ENTRY + date + "\n", encoding="utf-8")
    (tmp_path / "date.cmake").write_text('include(cmake/changelog.cmake)\nmessage(NOTICE "${pair_sum_release_epoch}")')
    run = {"cwd": tmp_path, "capture_output": True, "encoding": "utf-8", "env": {**os.environ, "LC_ALL": "C"}}
    dpkg = subprocess.run(["dpkg-parsechangelog", "-l", "debian/changelog", "-STimestamp"], **run).stdout
    cmake = subprocess.run(["cmake", "-P", "date.cmake"], **run)
    assert (cmake.returncode, cmake.stderr) == (0, dpkg) if dpkg.strip() else "debian/changelog:5:" in cmake.stderr
