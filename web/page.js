// The page around the game: the persistent progress folder, touch without browser gestures,
// sound after the first touch, the back action, what the player is told on screen, and the
// phone's services the game asks for (wake lock, vibration, share sheet, the scores card),
// the turn-your-phone card and the goodbye card.
(function () {
  var canvas = Module.canvas || document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var toastBox = document.getElementById('toast');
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
  // &car (with the car's steps), ?level=N (start at level N), ?autopilot (the finger held
  // and lifted by the game's own careful player), ?progress (show the stored progress
  // instead of playing).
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
    if (query.has('autopilot')) {
      args.push('--autopilot');
    }
    if (query.get('level')) {
      args.push('--level', query.get('level'));
    }
  }
  Module.arguments = args;

  // The loading card has its own bar; the runtime's words are for the console.
  Module.setStatus = function (text) {
    if (text) {
      console.debug('curbside: ' + text);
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
    if (loading) {
      loading.classList.remove('shown');
    }
    checkTurn();
    if (Module.keepForOffline) {
      Module.keepForOffline();
    }
  };

  // The game quit (back from the start screen): leave the page the way the player came, or,
  // where there is nowhere to go back to (a tab opened on the address), say goodbye with a
  // way to play again. One entry of the history is the page's own (see the back action).
  function sayGoodbye() {
    var bye = document.getElementById('bye');
    if (bye) {
      bye.classList.add('shown');
    }
  }
  Module.onLoopEnd = function () {
    releaseWakeLock();
    // Came from another page: back to it. Opened on the address: nowhere to go.
    if (document.referrer && window.history.length > 2) {
      window.history.go(-2);
      // Still here a moment later: the way back led nowhere.
      setTimeout(sayGoodbye, 600);
    } else {
      sayGoodbye();
    }
  };
  var again = document.getElementById('again');
  if (again) {
    again.addEventListener('click', function () { window.location.reload(); });
  }

  function toast(text) {
    if (!toastBox) {
      return;
    }
    toastBox.textContent = text;
    toastBox.classList.add('shown');
    clearTimeout(toast.timer);
    toast.timer = setTimeout(function () { toastBox.classList.remove('shown'); }, 1800);
  }

  // The screen stays on while the game asks for it; the browser lets go of the lock when the
  // page is hidden, so it is taken again each time the page is shown.
  var wantAwake = false;
  var wakeLock = null;
  Module.wakeLockState = 'off';
  function takeWakeLock() {
    if (!wantAwake || wakeLock || document.visibilityState !== 'visible') {
      return;
    }
    if (!navigator.wakeLock) {
      Module.wakeLockState = 'unsupported';
      return;
    }
    Module.wakeLockState = 'asking';
    navigator.wakeLock.request('screen').then(function (lock) {
      wakeLock = lock;
      Module.wakeLockState = 'held';
      lock.addEventListener('release', function () {
        wakeLock = null;
        Module.wakeLockState = 'released';
      });
      if (!wantAwake) {
        releaseWakeLock();
      }
    }, function (e) {
      Module.wakeLockState = 'refused';
      console.warn('curbside: the screen may dim: ' + e);
    });
  }
  function releaseWakeLock() {
    wantAwake = false;
    if (wakeLock) {
      wakeLock.release();
    }
  }
  document.addEventListener('visibilitychange', takeWakeLock);

  function shareByClipboard(text) {
    var done = function () { toast('Copied'); };
    var failed = function () { toast('Could not copy'); };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, function () {
        (copyByHand(text) ? done : failed)();
      });
    } else {
      (copyByHand(text) ? done : failed)();
    }
  }
  function copyByHand(text) {
    var area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.position = 'fixed';
    area.style.opacity = '0';
    document.body.appendChild(area);
    area.select();
    var ok = false;
    try {
      ok = document.execCommand('copy');
    } catch (e) {
      ok = false;
    }
    document.body.removeChild(area);
    return ok;
  }

  // What the game reaches through BrowserPage.
  Module.curbside = {
    keepAwake: function (on) {
      if (on) {
        wantAwake = true;
        takeWakeLock();
      } else {
        releaseWakeLock();
      }
    },
    vibrate: function (ms) {
      // Browsers refuse (with a console line) before the player has touched the page.
      var touched = !navigator.userActivation || navigator.userActivation.hasBeenActive;
      if (navigator.vibrate && touched) {
        navigator.vibrate(ms);
      }
    },
    share: function (subject, text) {
      var offer = { title: subject, text: text };
      if (navigator.share && (!navigator.canShare || navigator.canShare(offer))) {
        navigator.share(offer).catch(function (e) {
          // The player closing the sheet is an answer; anything else falls back to copying.
          if (!e || e.name !== 'AbortError') {
            shareByClipboard(text);
          }
        });
      } else {
        shareByClipboard(text);
      }
    },
    showScores: function (entries) {
      var card = document.getElementById('scores');
      var list = document.getElementById('score-list');
      if (!card || !list) {
        return;
      }
      list.textContent = '';
      if (entries.length === 0) {
        var none = document.createElement('li');
        none.className = 'none';
        none.textContent = 'No levels finished yet';
        list.appendChild(none);
      }
      entries.forEach(function (e) {
        var li = document.createElement('li');
        var rank = document.createElement('span');
        rank.textContent = e.rank + '.';
        var who = document.createElement('span');
        who.className = 'who';
        who.textContent = e.player;
        var score = document.createElement('span');
        // The score is the levels finished.
        score.textContent = e.score + (e.score === 1 ? ' level' : ' levels');
        li.appendChild(rank);
        li.appendChild(who);
        li.appendChild(score);
        list.appendChild(li);
      });
      card.classList.add('shown');
    },
  };
  function closeScores() {
    var card = document.getElementById('scores');
    if (card && card.classList.contains('shown')) {
      card.classList.remove('shown');
      return true;
    }
    return false;
  }
  var scoresClose = document.getElementById('scores-close');
  if (scoresClose) {
    scoresClose.addEventListener('click', closeScores);
  }

  // A phone on its side gets a card asking to turn it back; the game waits under it, silent.
  // The finger is let go first (as when the page loses focus), then the frames stop.
  var turn = document.getElementById('turn');
  var turnedAway = false;
  function checkTurn() {
    var covered = !!turn && getComputedStyle(turn).display !== 'none';
    if (covered === turnedAway) {
      return;
    }
    turnedAway = covered;
    var sdl = Module.SDL2;
    var sound = sdl && sdl.audioContext;
    if (covered) {
      if (sound && sound.state === 'running') {
        sound.suspend();
        Module.soundHeldByTurn = true;
      }
      window.dispatchEvent(new FocusEvent('blur'));
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          if (turnedAway && Module.pauseMainLoop) {
            Module.pauseMainLoop();
            Module.pausedByTurn = true;
          }
        });
      });
    } else {
      if (Module.pausedByTurn && Module.resumeMainLoop) {
        Module.pausedByTurn = false;
        Module.resumeMainLoop();
      }
      window.dispatchEvent(new FocusEvent('focus'));
      if (sound && Module.soundHeldByTurn) {
        Module.soundHeldByTurn = false;
        sound.resume();
      }
    }
  }
  window.addEventListener('resize', checkTurn);
  window.addEventListener('orientationchange', checkTurn);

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
    if (!closeScores()) {
      pressEscape();
    }
  });
  if (canvas) {
    canvas.addEventListener('webglcontextlost', function (e) {
      e.preventDefault();
      warn('The graphics were lost: reload the page to go on.');
    }, false);
  }
})();
