// The page's side of the game, run before the game starts: its command line from the address, the save
// folder on the browser's lasting storage, the report of a run handed to the page, the audio woken by
// the first gesture.

// ?level=1&autoplay&report runs level 1 with the expert player and shows the run's report; ?seed=N,
// ?player=KIND, ?frames=N, ?size=WxH and ?log=LEVEL as the desktop's options. Without a size the game
// is laid out for the window's shape.
Module.arguments = (function () {
  var args = ['--res', '/game', '--save-dir', '/save'];
  var params = new URLSearchParams(window.location.search);
  var valued = ['level', 'player', 'seed', 'frames', 'size', 'log'];
  params.forEach(function (value, key) {
    if (valued.indexOf(key) >= 0) args.push('--' + key, value);
    else if (key === 'autoplay') args.push('--autoplay');
    else if (key === 'report') args.push('--report', '/tmp/report.json');
    else console.warn('kestrafin: unknown parameter ' + key);
  });
  if (!params.has('size')) {
    args.push('--size', Math.max(1, window.innerWidth) + 'x' + Math.max(1, window.innerHeight));
  }
  return args;
})();

Module.canvas = document.getElementById('canvas');

// The save folder lives in memory while the game runs and is read from the browser's storage first.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('kestrafin-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('kestrafin: the saved profile could not be read: ' + err);
    removeRunDependency('kestrafin-save');
  });
});

// After the game wrote a file whole: the folder goes to the browser's storage in one transaction.
// Writes that come while a copy is under way are copied once it is done.
(function () {
  var copying = false, again = false;
  Module.kestrafinPersisted = 0;
  Module.kestrafinPersist = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.warn('kestrafin: the profile could not be stored: ' + err);
      else Module.kestrafinPersisted++;
      if (again) {
        again = false;
        Module.kestrafinPersist();
      }
    });
  };
})();

Module.kestrafinEnded = function (code, report) {
  var parsed = null;
  try {
    parsed = report ? JSON.parse(report) : null;
  } catch (e) {
    console.warn('kestrafin: the report does not read: ' + e);
  }
  Module.kestrafinResult = { code: code, report: parsed };
  var out = document.getElementById('report');
  if (out && report) {
    out.textContent = report;
    out.hidden = false;
  }
  console.log('kestrafin: ended ' + code + (report ? ' ' + report : ''));
};

// Browsers hold audio back until a gesture: the first tap, click or key starts it.
(function () {
  function wake() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (name) {
    document.addEventListener(name, wake, true);
  });
})();
