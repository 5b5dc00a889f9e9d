#!/usr/bin/env python3
"""The game's page in a real browser: Debian's chromium, headless, against the page served on loopback.

Usage: tests/web/page_test.py PAGE_DIR OUT_DIR [--host KESTRAFIN ROOT] [--figures FILE] [--checks DIR]

- a new profile: the title appears; taps (a finger, the mouse) on the first offers' buttons where the game
  shows them, Escape on one, and PLAY when the title keeps it, reach the tutorial battle;
- a reload keeps the profile: the first-play gift, taken, does not come again; a hidden page stops the
  game's steps and showing it resumes them;
- ?level=1&autoplay&report runs level 1 with the expert player to a won battle, and the page reports the
  run with the keys of the desktop's --report (with --host, the desktop's own report of the same run
  gives them); while the battle runs the loop holds the game's 45 steps a second.
- with --checks (the web CMake tree's checks/ folder): the engine's HTTP client on the browser's fetch
  against this server: a GET and a POST with a header and a body answered, 500 and 404 failures with
  their codes, a timeout, an answer above the size bound refused, other schemes and an empty URL refused,
  and a request in flight when the client goes never calling back.
Screenshots of the title and of both battles go to OUT_DIR, with the figures (--figures: as JSON).
Exit 77 (skipped) when the page is not built or no chromium is installed.
"""
import functools
import http.server
import json
import os
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

WIDTH, HEIGHT = 1136, 640
STEPS_PER_SECOND = 45.0
# Above 2^31: a 32-bit long (the page's wasm32) must still read it.
SEED = "4000000007"

# The first screens of a new profile, top-most first: the dialog and the button a player takes there
# (the gifts taken, the offers refused), and the title's PLAY last, under them all.
FIRST_SCREENS = [
    ("Pkg_HonorFree", "Btn_Take"),
    ("Pkg_Weapon_Group", "Btn_Close"),
    ("Pkg_CarnivalFree", "Btn_Take"),
    ("LoginAwardUI", "Btn_Collect"),
    ("Pkg_Gem_2", "Btn_Close"),
    ("TitleManager", "Btn_Start"),
]
# The back key closes this one, as its close button would.
BY_BACK_KEY = "Pkg_Weapon_Group"


class Handler(http.server.SimpleHTTPRequestHandler):
    """The page's files; /checks/ the check pages of the CMake tree; /api/ answers for the HTTP check."""

    checks = None
    BIG = 17 << 20  # above the client's 16 MiB bound for an answer

    def log_message(self, *args):
        pass

    def translate_path(self, path):
        if self.checks and path.startswith("/checks/"):
            return os.path.join(self.checks, path[len("/checks/"):].split("?")[0])
        return super().translate_path(path)

    def answer(self, code, body):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def api(self):
        path = self.path.split("?")[0]
        if path == "/api/echo":
            length = int(self.headers.get("Content-Length") or 0)
            body = self.rfile.read(length) if length else b""
            self.answer(200, b"%s|%s|%s" % (self.command.encode(), (self.headers.get("X-Kestrafin") or "").encode(),
                                            body))
        elif path.startswith("/api/status/"):
            self.answer(int(path.rsplit("/", 1)[1]), b"status")
        elif path == "/api/slow":
            time.sleep(3)
            self.answer(200, b"late")
        elif path == "/api/big":
            self.answer(200, b"x" * self.BIG)
        else:
            self.answer(404, b"")

    def do_GET(self):
        if self.path.startswith("/api/"):
            return self.api()
        return super().do_GET()

    def do_POST(self):
        if self.path.startswith("/api/"):
            return self.api()
        self.answer(405, b"")


def serve(directory, checks=None):
    handler = functools.partial(type("PageHandler", (Handler,), {"checks": checks}), directory=directory)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, what, ok, detail=""):
        print("%s %s%s" % ("ok  " if ok else "FAIL", what, (": " + detail) if detail else ""), flush=True)
        if not ok:
            self.failures.append(what)
        return ok


def where(page, within, button):
    """The button's centre in CSS pixels when the game shows it, else None."""
    answer = json.loads(page.evaluate("Module.ccall('kestrafin_where', 'string', ['string', 'string'], [%s, %s])"
                                      % (json.dumps(within), json.dumps(button))))
    if not answer.get("shown"):
        return None
    # The game answers in the canvas's pixels; the browser takes input in CSS pixels.
    scale = page.evaluate("Module.canvas.clientWidth / Module.canvas.width") or 1.0
    return answer["x"] * scale, answer["y"] * scale


def shown_js(name):
    """An expression: whether the game shows the node (false while the page is still loading)."""
    return ("(function () { try { return JSON.parse(Module.ccall('kestrafin_where', 'string',"
            " ['string', 'string'], ['', %s])).shown; } catch (e) { return false; } })()" % json.dumps(name))


def figures(page):
    return page.evaluate("Module.kestrafinFigures ? JSON.stringify(Module.kestrafinFigures) : ''")


def open_page(page, url, checks, what):
    page.call("Page.navigate", url=url)
    started = page.wait_for("Module.kestrafinFigures && Module.kestrafinFigures.steps > 20", 90)
    return checks.expect(what + ": the page starts and steps the game", bool(started),
                         "" if started else "; ".join(page.console[-8:]))


def first_session(page, base, out, checks):
    if not open_page(page, base, checks, "new profile"):
        return False
    title = page.wait_for(shown_js("TitleManager"), 20)
    time.sleep(1.5)  # the first dialog pops in
    page.screenshot(os.path.join(out, "title.png"))
    checks.expect("the title appears", bool(title))
    gift_seen = False
    taps = 0
    end = time.time() + 120
    seen_since = {}
    while time.time() < end:
        if where(page, "", "GameMainManager"):
            break
        shown = None
        for within, button in FIRST_SCREENS:
            at = where(page, within, button)
            if at:
                shown = (within, button, at)
                break
        if not shown:
            seen_since.clear()
            time.sleep(0.2)
            continue
        within, button, at = shown
        # A dialog that pops in takes no tap until it stands still.
        first = seen_since.setdefault(within, time.time())
        if time.time() - first < 1.2:
            time.sleep(0.1)
            continue
        gift_seen = gift_seen or within == "Pkg_HonorFree"
        if within == BY_BACK_KEY:
            page.key("Escape", 27)
            how = "Escape"
        elif taps % 2 == 0:
            page.tap(*at)
            how = "finger at %.0f,%.0f" % at
        else:
            page.click(*at)
            how = "mouse at %.0f,%.0f" % at
        taps += 1
        print("     %s/%s: %s" % (within, button, how), flush=True)
        seen_since.pop(within, None)
        gone = time.time() + 5
        while time.time() < gone and where(page, within, button) == at:
            time.sleep(0.1)
    battle = page.wait_for(shown_js("GameMainManager"), 10)
    checks.expect("the first-play gift comes on a new profile", gift_seen)
    checks.expect("taps on the first screens reach the tutorial battle", bool(battle),
                  "%d taps" % taps)
    time.sleep(2.0)
    page.screenshot(os.path.join(out, "tutorial_battle.png"))
    return bool(battle)


def reload_keeps_profile(page, checks):
    stored = page.wait_for("Module.kestrafinPersisted > 0", 10)
    checks.expect("the profile is copied to the browser's storage", bool(stored))
    loaded = page.evaluate("performance.timeOrigin")
    page.call("Page.reload")
    page.wait_for("performance.timeOrigin != %r && typeof Module != 'undefined' && Module.kestrafinFigures &&"
                  " Module.kestrafinFigures.steps > 20" % loaded, 90)
    title = page.wait_for(shown_js("TitleManager"), 20)
    end = time.time() + 4
    gift = False
    while time.time() < end and not gift:
        gift = where(page, "Pkg_HonorFree", "Btn_Take") is not None
        time.sleep(0.2)
    checks.expect("after a reload the title comes back without the first-play gift (the profile was kept)",
                  bool(title) and not gift)
    # A hidden tab takes the game's background path: no step runs until it shows again.
    visibility = ("Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});"
                  "Object.defineProperty(document, 'visibilityState', {configurable: true, get: () => '%s'});"
                  "document.dispatchEvent(new Event('visibilitychange')); true")
    page.evaluate(visibility % ("true", "hidden"))
    time.sleep(0.5)
    hidden_from = json.loads(figures(page))["steps"]
    time.sleep(1.5)
    hidden_to = json.loads(figures(page))["steps"]
    page.evaluate(visibility % ("false", "visible"))
    time.sleep(1.5)
    shown_again = json.loads(figures(page))["steps"]
    checks.expect("a hidden page stops the game and showing it again resumes it",
                  hidden_to == hidden_from and shown_again > hidden_to + 30,
                  "steps %d, %d while hidden, %d after" % (hidden_from, hidden_to, shown_again))


def cpu_seconds(pids):
    total = 0.0
    tick = os.sysconf("SC_CLK_TCK")
    for pid in pids:
        try:
            fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / tick
        except (OSError, IndexError, ValueError):
            pass
    return total


def largest_rss_kb(pids):
    best = 0
    for pid in pids:
        try:
            for line in open("/proc/%d/status" % pid):
                if line.startswith("VmRSS:"):
                    best = max(best, int(line.split()[1]))
        except OSError:
            pass
    return best


def autoplay_run(browser, page, base, out, checks, host, figures_out):
    origin = base.rstrip("/")
    page.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
    if not open_page(page, base + "?level=1&autoplay&report&seed=" + SEED, checks, "autoplay"):
        return
    battle = page.wait_for(shown_js("GameMainManager"), 30)
    checks.expect("?level=1 starts the battle of level 1", bool(battle))
    # The frame rate while the battle runs, and what the browser costs meanwhile.
    time.sleep(3)
    pids = browser.pids()
    before, cpu0, t0 = json.loads(figures(page)), cpu_seconds(pids), time.time()
    time.sleep(10)
    after, cpu1, t1 = json.loads(figures(page)), cpu_seconds(browser.pids()), time.time()
    page.screenshot(os.path.join(out, "battle_level1.png"))
    seconds = after["seconds"] - before["seconds"]
    steps = (after["steps"] - before["steps"]) / seconds
    frames = (after["frames"] - before["frames"]) / seconds
    metrics = {m["name"]: m["value"] for m in page.call("Performance.getMetrics").get("metrics", [])}
    measured = {
        "steps_per_second": round(steps, 2),
        "frames_per_second": round(frames, 2),
        "cpu_percent_of_a_core": round(100.0 * (cpu1 - cpu0) / (t1 - t0), 1),
        "largest_process_rss_mb": round(largest_rss_kb(browser.pids()) / 1024.0, 1),
        "wasm_memory_mb": round((page.evaluate("Module.HEAP8 ? Module.HEAP8.length : 0") or 0) / 1048576.0, 1),
        "js_heap_used_mb": round(metrics.get("JSHeapUsedSize", 0) / 1048576.0, 1),
    }
    print("     figures: %s" % json.dumps(measured), flush=True)
    # The loop runs the steps that are due on each of the browser's frames: 45 a second when it keeps up.
    checks.expect("the battle holds the game's 45 steps a second", steps >= STEPS_PER_SECOND * 0.93,
                  "%.1f steps, %.1f pictures a second" % (steps, frames))
    result = page.wait_for("Module.kestrafinResult", 240, step=0.5)
    checks.expect("the autoplay run ends and the page reports it", bool(result))
    if not result:
        return
    report = result.get("report") or {}
    checks.expect("level 1 is won by the autoplayer", report.get("level") == 1 and report.get("result") == "won",
                  json.dumps({k: report.get(k) for k in ("level", "result", "battle_seconds", "hp_left")}))
    expected = {"level", "result", "battle_seconds", "kills", "max_combo", "hp_left", "hp_lowest", "hp_max",
                "gold_before", "gold_after", "frames", "update_ms", "draw_ms", "dialogs"}
    if host:
        desktop = desktop_report(*host)
        if desktop is not None:
            expected = set(desktop)
            same = {k: (report.get(k), desktop.get(k)) for k in ("result", "battle_seconds", "kills", "hp_left")}
            print("     page against the desktop: %s" % json.dumps(same), flush=True)
            measured["same_battle_as_desktop"] = all(a == b for a, b in same.values())
    checks.expect("the page's report has the desktop report's keys", set(report) == expected,
                  "missing %s, extra %s" % (sorted(expected - set(report)), sorted(set(report) - expected)))
    if figures_out:
        with open(figures_out, "w") as f:
            json.dump(measured, f, indent=1)


def http_client(page, base, checks):
    """The engine's HTTP client on the browser's fetch, against the server's /api/ answers."""
    page.call("Page.navigate", url=base + "checks/http_check.html")
    got = page.wait_for("Module.kestrafinHttp", 60, step=0.3)
    if not checks.expect("the HTTP check page reports", bool(got), "; ".join(page.console[-5:])):
        return
    a = got["answers"]

    def case(name, succeeded, code=None, body=None, error=None):
        r = a.get(name, {})
        ok = r.get("called") and r.get("succeeded") == succeeded and (code is None or r.get("code") == code)
        ok = ok and (body is None or r.get("body") == body) and (error is None or error in r.get("error", ""))
        checks.expect("HTTP %s" % name, bool(ok), json.dumps(r)[:200])

    case("get", True, 200, "GET|page|")
    case("post", True, 200, "POST|page|hello, server")
    case("status_500", False, 500, "", "HTTP status 500")
    case("not_found", False, 404, "", "HTTP status 404")
    case("timeout", False, body="")
    case("big", False, body="", error="larger than")
    case("file_scheme", False, error="not an http or https URL")
    case("empty", False, error="empty URL")
    checks.expect("a request in flight when the client goes never calls back", not got["abandoned_called_back"])


def desktop_report(kestrafin, root):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "report.json")
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        subprocess.run([kestrafin, "--headless", "--res", root, "--save-dir", os.path.join(tmp, "save"),
                        "--size", "%dx%d" % (WIDTH, HEIGHT), "--level", "1", "--autoplay", "--seed", SEED,
                        "--seconds", "300", "--report", path], env=env, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        if not os.path.exists(path):
            return None
        with open(path) as f:
            return json.load(f)


def main(argv):
    args = argv[1:]
    host = None
    figures_out = None
    checks_dir = None
    if "--checks" in args:
        i = args.index("--checks")
        checks_dir = args[i + 1]
        del args[i:i + 2]
    if "--host" in args:
        i = args.index("--host")
        host = (args[i + 1], args[i + 2])
        del args[i:i + 3]
    if "--figures" in args:
        i = args.index("--figures")
        figures_out = args[i + 1]
        del args[i:i + 2]
    if len(args) != 2:
        print(__doc__)
        return 2
    page_dir, out = args
    if not os.path.exists(os.path.join(page_dir, "kestrafin.wasm")):
        print("skipped: no page in %s (./web builds it)" % page_dir)
        return 77
    chromium = devtools.find_chromium()
    if not chromium:
        print("skipped: no chromium (tools/deps.sh installs Debian's)")
        return 77
    os.makedirs(out, exist_ok=True)
    server = serve(page_dir, checks_dir)
    base = "http://127.0.0.1:%d/" % server.server_address[1]
    checks = Checks()
    browser = devtools.Browser(chromium, WIDTH, HEIGHT)
    try:
        page = browser.page()
        page.call("Performance.enable")
        page.call("Emulation.setDeviceMetricsOverride", width=WIDTH, height=HEIGHT, deviceScaleFactor=1,
                  mobile=False)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        if first_session(page, base, out, checks):
            reload_keeps_profile(page, checks)
        autoplay_run(browser, page, base, out, checks, host, figures_out)
        if checks_dir:
            http_client(page, base, checks)
        bad = [line for line in page.console if "exception" in line or "Aborted" in line]
        checks.expect("no script error in the page", not bad, "; ".join(bad[:3]))
    finally:
        browser.close()
        server.shutdown()
    print("%d passed, %d failed" % (0 if checks.failures else 1, 1 if checks.failures else 0))
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
