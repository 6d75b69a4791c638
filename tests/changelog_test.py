import os
import pathlib
import shutil
import subprocess

import pytest

TOP = pathlib.Path(__file__).parents[1]
ENTRY = "pair-sum ({}) {}\n\n  * A change.\n\n"
# A heading and a date that dpkg reads, where a row tests something else.
HEADING, DATE = "unstable; urgency=medium", "Sun, 13 Dec 2026 12:42:16 +0000"
TRAILER = " -- Équipe pair-sum <team@example.org>  {}\n"


# The release's date as CMake reads it from the newest entry of the changelog, the repository's own or one
# under a name that is not plain ASCII with the heading and the trailers' dates given: the one dpkg gives,
# or none, and CMake stops with a message that names the line, the trailer's, or the heading's of an entry
# without one or with a heading that dpkg does not read. Each is run as configure found it.
@pytest.mark.parametrize("heading, dates, line", [pytest.param(None, None, None, id="repository")] + [
    (heading, [date], None) for heading, date in [
        (HEADING, DATE), ("UNRELEASED; urgency=low", "Tue, 29 Feb 2028 23:59:58 -0930"),
        ("a\tb+c-d.E; urgency=low", "30 feb 1900 9:08:07 +2460"), (HEADING, "Xyz,\t31 Dec 9999 23:59:59 -0001")]] + [
    (HEADING, [date], 5) for date in [
    "Tue, 29 Foo 2028 23:59:58 -0930", "Tue, 29 Feb 28 23:59:58 -0930", "Tue, 29 Feb 2028 24:00:00 -0930",
    "01 Jan 1899 00:00:00 +0000", "32 Jan 2028 12:00:00 +0000", "01 Jan 2028 12:60:00 +0000",
    "01 Jan 2028 12:00:60 +0000", "0 Jan 2028 00:00:00 +0000"]] + [
    (HEADING, [], 1), (HEADING, [DATE, "Mon, 14 Dec 2026 12:42:16 +0000"], 6)] + [
    (heading, [DATE], 1) for heading in ["unstable urgency=medium",
    "unstable ; urgency=medium", "unstable: urgency=medium", "un_stable; urgency=medium", "; urgency=medium"]])
def test_release_date(tmp_path, heading, dates, line):
    top = TOP if dates is None else tmp_path
    if dates is not None:
        shutil.copytree(TOP / "cmake", tmp_path / "cmake")
        (tmp_path / "debian").mkdir()
        newest = ENTRY.format("9.8.7", heading) + "".join(map(TRAILER.format, dates))
        older = ENTRY.format("9.8.6", HEADING) + TRAILER.format("Sat, 12 Dec 2026 12:00:00 +0000")
        (tmp_path / "debian/changelog").write_text(newest + "\n" + older, encoding="utf-8")
    (tmp_path / "date.cmake").write_text('include("${top}/cmake/changelog.cmake")\nmessage(NOTICE "${pair_sum_release_epoch}")')
    run = {"cwd": tmp_path, "capture_output": True, "encoding": "utf-8", "env": {**os.environ, "LC_ALL": "C"}}
    cmake = subprocess.run([os.environ.get("PAIR_SUM_CMAKE", "cmake"), f"-Dtop={top}", "-P", "date.cmake"], **run)
    dpkg = [os.environ.get("PAIR_SUM_DPKG_PARSECHANGELOG", "dpkg-parsechangelog"), "-STimestamp", "-l"]
    dpkg = subprocess.run([*dpkg, top / "debian/changelog"], **run).stdout
    stopped = cmake.returncode != 0 and f"debian/changelog:{line}:" in cmake.stderr
    assert (cmake.returncode, cmake.stderr) == (0, dpkg) if line is None else stopped
