"""One headless run of the desktop host that writes a run report, shared by the tools that play battles."""
import json
import os
import subprocess
import sys

ENV = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")


def run_report(build, save_dir, report, args, timeout=900):
    """Runs the host headless on the build's resource tree with save_dir as its save folder and returns the
    report it wrote; a failed run ends the tool with the command and the end of its error output."""
    host = os.path.join(build, "app/desktop/kestrafin")
    cmd = [host, "--headless", "--res", os.path.join(build, "ROOT"), "--save-dir", save_dir, "--report", report]
    cmd += args
    done = subprocess.run(cmd, env=ENV, capture_output=True, text=True, timeout=timeout)
    if done.returncode != 0 or not os.path.exists(report):
        sys.exit("host failed (%d): %s\n%s" % (done.returncode, " ".join(cmd), done.stderr[-3000:]))
    with open(report) as f:
        return json.load(f)
