// The page around the game: the persistent progress folder, touch without browser gestures,
// sound after the first touch, the back action, and what the player is told on screen.
(function () {
  var canvas = Module.canvas || document.getElementById('canvas');
  var statusBox = document.getElementById('status');
  var notice = document.getElementById('notice');
  var storeDir = '/persist';
  var persistent = false;

  function setStore(state) {
    document.body.dataset.store = state;
  }
  function warn(text) {
    if (notice) {
      notice.textContent = text;
      notice.style.display = 'block';
      notice.classList.remove('settled');
      setTimeout(function () { notice.classList.add('settled'); }, 6000);
    }
  }
  function cannotPersist(why) {
    persistent = false;
    setStore('memory');
    console.warn('curbside: progress kept in memory only: ' + why);
    warn('Progress cannot be saved in this browser (private mode or storage blocked). ' +
         'You can still play.');
  }

  // The address can pass the game its options: ?trace (the JSON Lines trace on the console),
  // &car (with the car's steps), ?level=N (start at level N), ?progress (show the stored
  // progress instead of playing).
  var query = new URLSearchParams(window.location.search);
  var args = [];
  if (query.has('progress')) {
    args.push('progress', 'show');
  } else {
    if (query.has('trace')) {
      args.push('--trace', '-');
    }
    if (query.has('car')) {
      args.push('--trace-car');
    }
    if (query.get('level')) {
      args.push('--level', query.get('level'));
    }
  }
  Module.arguments = args;

  Module.setStatus = function (text) {
    if (statusBox && statusBox.style.display !== 'none') {
      statusBox.textContent = text || 'Loading…';
    }
  };
  Module.printErr = function (text) {
    console.error(text);
  };
  Module.print = function (text) {
    console.log(text);
  };

  // The progress database sits in a browser-backed folder: filled from storage before the
  // game starts, copied back after every write.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = storeDir;
    if (query.get('renderer')) {
      ENV.SDL_RENDER_DRIVER = query.get('renderer');
    }
    FS.mkdir(storeDir);
    try {
      if (!window.indexedDB) {
        throw new Error('no IndexedDB');
      }
      FS.mount(IDBFS, {}, storeDir);
    } catch (e) {
      cannotPersist(String(e));
      return;
    }
    addRunDependency('curbside-store');
    FS.syncfs(true, function (err) {
      if (err) {
        cannotPersist(String(err));
      } else {
        persistent = true;
        setStore('saved');
      }
      removeRunDependency('curbside-store');
    });
  });

  var syncing = false;
  var again = false;
  Module.curbsideSync = function () {
    if (!persistent) {
      return;
    }
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    setStore('saving');
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        cannotPersist(String(err));
        return;
      }
      if (again) {
        again = false;
        Module.curbsideSync();
      } else {
        setStore('saved');
      }
    });
  };

  // How long each frame's own work takes (update, draw, present), apart from the wait for
  // the next animation frame: the last few hundred, for a look from the console.
  var frameStart = 0;
  Module.frameWorkMs = [];
  Module.preMainLoop = function () {
    frameStart = performance.now();
  };
  Module.postMainLoop = function () {
    var work = Module.frameWorkMs;
    work.push(performance.now() - frameStart);
    if (work.length > 600) {
      work.splice(0, work.length - 600);
    }
  };

  Module.onFirstFrame = function () {
    Module.firstFrameAt = performance.now();
    if (statusBox) {
      statusBox.style.display = 'none';
    }
  };
  Module.onLoopEnd = function () {
    // The game quit (back from the start screen): leave the page the way the player came.
    if (window.history.length > 1) {
      window.history.go(-2);
    }
  };

  // Browsers start sound only from a gesture: resume it on the first touch, click or key.
  function resumeSound() {
    var sdl = Module.SDL2;
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') {
      ctx.resume();
    }
  }
  ['touchstart', 'touchend', 'mousedown', 'pointerdown', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // The game gets the touches; the browser gets none of them (no zoom, scroll or menu).
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
    document.addEventListener(type, function (e) {
      if (e.cancelable) {
        e.preventDefault();
      }
    }, { passive: false });
  });
  document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });
  document.addEventListener('dblclick', function (e) { e.preventDefault(); });

  // The phone's back action is the game's back (Escape): one history entry stands in front
  // of the page and is put back after each use.
  function pressEscape() {
    ['keydown', 'keyup'].forEach(function (type) {
      var ev = new KeyboardEvent(type, { key: 'Escape', code: 'Escape', keyCode: 27, which: 27,
                                         bubbles: true, cancelable: true });
      Object.defineProperty(ev, 'keyCode', { get: function () { return 27; } });
      Object.defineProperty(ev, 'which', { get: function () { return 27; } });
      window.dispatchEvent(ev);
    });
  }
  window.history.pushState({ curbside: true }, '');
  window.addEventListener('popstate', function () {
    window.history.pushState({ curbside: true }, '');
    pressEscape();
  });
  if (canvas) {
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      warn('The graphics were lost: reload the page to go on.');
    }, false);
  }
})();
