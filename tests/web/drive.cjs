// Drives the browser build in headless chromium like a phone: the first visit on a slow line
// and a fast one, a held touch that drives the car, the wake lock across hiding the page, a
// reload with the network cut (the service worker's files), a level played to its end with
// and without vibration, sharing, the scores card, a phone on its side, quitting, and the
// software renderer without WebGL. Any console error, page error or failed request (but
// those the cut network makes) fails the run.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const shared = require('./browser.cjs');

const [url, out, site] = process.argv.slice(2);
const origin = new URL(url).origin;
const level = 7;
// A phone in portrait; VIEWPORT=WxHxSCALE sets another (to compare with a desktop window).
const phone = { ...shared.phone };
if (process.env.VIEWPORT) {
  const [w, h, scale] = process.env.VIEWPORT.split('x').map(Number);
  Object.assign(phone, { width: w, height: h, deviceScaleFactor: scale || 1 });
}
const userAgent = shared.userAgent;
// Where the home screen's buttons are on a 390 x 844 phone (CSS pixels).
const at = { gear: [59, 256], vibration: [151, 256], share: [228, 256], rate: [266, 256],
             rateNow: [260, 462], scores: [332, 340], quit: [260, 451] };
const storePage = 'https://play.google.com/store/apps/details?id=com.curbside.game';
const shareText = 'Hi! Play Curbside.... /n ' + storePage;
// The line of the throttled first visit, and how soon its first frame should come.
const slowLine = { offline: false, latency: 60, downloadThroughput: 9e6 / 8,
                   uploadThroughput: 9e6 / 8 };
const slowFirstFrameMs = 4000;
const problems = [];
const log = [];
const events = [];
let offline = false;

function fail(message) {
  console.error('test-web: FAIL: ' + message);
  process.exitCode = 1;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's trace comes through the console, one JSON object a line.
function traced(ev, from = 0) {
  return events.slice(from).filter((e) => e.ev === ev);
}

async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (await test()) {
      return true;
    }
    await sleep(50);
  }
  fail('timed out waiting for ' + what);
  return false;
}

function watch(page, name) {
  page.on('console', (m) => {
    const text = m.text();
    log.push(name + ' ' + m.type() + ': ' + text);
    if (text.startsWith('{"t":')) {
      try {
        events.push(JSON.parse(text));
      } catch (e) {
        problems.push('unreadable trace line: ' + text);
      }
    }
    if (m.type() === 'error' && !(page.allowedError && page.allowedError.test(text))) {
      problems.push(name + ': console error: ' + text);
    }
  });
  page.on('pageerror', (e) => problems.push(name + ': page error: ' + e.message));
  page.on('requestfailed', (r) => {
    if (!offline) {
      problems.push(name + ': request failed: ' + r.url());
    }
  });
  page.on('response', (r) => {
    if (r.status() >= 400) {
      problems.push(name + ': HTTP ' + r.status() + ': ' + r.url());
    }
  });
}

async function newPhonePage(context, name, viewport = phone) {
  const page = await context.newPage();
  await page.emulate({ viewport, userAgent });
  // Every vibration the page asks for, kept where the test can count them.
  await page.evaluateOnNewDocument(() => {
    // Addresses the game opens are kept, not visited (the test stays off the internet).
    window.opened = [];
    window.open = function (address, target) {
      window.opened.push({ address, target });
      return {};
    };
    window.vibrations = [];
    Navigator.prototype.vibrate = function (pattern) {
      window.vibrations.push(pattern);
      return true;
    };
  });
  watch(page, name);
  // The newest tab is the one in front (a tab behind gets no frames and no wake lock).
  await page.bringToFront();
  return page;
}

async function open(page, query) {
  events.length = 0;
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.firstFrameAt !== undefined,
                             { timeout: 60000 });
  return Math.round(await page.evaluate(() => window.Module.firstFrameAt));
}

async function gameScene(what) {
  await waitFor(what, () => traced('scene').some((e) => e.name === 'Game'), 20000);
}

async function tap(page, [x, y]) {
  await page.touchscreen.tap(x, y);
  await sleep(700);
}

// The median of each frame's own work over the next `seconds`, and the frames drawn.
async function frameTime(page, seconds) {
  await page.evaluate(() => { window.Module.frameWorkMs.length = 0; });
  await sleep(seconds * 1000);
  return page.evaluate(() => {
    const times = window.Module.frameWorkMs.slice().sort((a, b) => a - b);
    return { frames: times.length, medianMs: times[Math.floor(times.length / 2)] || 0 };
  });
}

// --- Pixels of a screenshot: enough of PNG for what chromium writes (8-bit RGB or RGBA).
function decodePng(buf) {
  let at = 8;
  let w = 0;
  let h = 0;
  let channels = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const type = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') {
      w = data.readUInt32BE(0);
      h = data.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !channels || data[12] !== 0) {
        throw new Error('unexpected PNG form');
      }
    } else if (type === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = w * channels;
  const px = Buffer.alloc(h * stride);
  for (let y = 0; y < h; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? px[y * stride + x - channels] : 0;
      const b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? px[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      px[y * stride + x] = v & 255;
    }
  }
  return { w, h, channels, px };
}

// The picture fills the canvas: each of a 4 x 4 grid of tiles over the whole screen holds
// more than one colour (a picture drawn into a corner leaves the rest one flat colour).
async function checkFills(page, name) {
  const shot = decodePng(await page.screenshot({ path: path.join(out, name + '.png') }));
  const empty = [];
  for (let ty = 0; ty < 4; ty++) {
    for (let tx = 0; tx < 4; tx++) {
      const colours = new Set();
      for (let y = Math.floor(ty * shot.h / 4); y < Math.floor((ty + 1) * shot.h / 4); y += 3) {
        for (let x = Math.floor(tx * shot.w / 4); x < Math.floor((tx + 1) * shot.w / 4); x += 3) {
          const i = (y * shot.w + x) * shot.channels;
          colours.add((shot.px[i] >> 3) << 10 | (shot.px[i + 1] >> 3) << 5 | shot.px[i + 2] >> 3);
        }
      }
      if (colours.size < 2) {
        empty.push(tx + ',' + ty);
      }
    }
  }
  const fit = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: r.width, cssH: r.height };
  });
  console.log('test-web: ' + name + ': canvas ' + fit.w + 'x' + fit.h + ' over ' + fit.cssW + 'x' +
              fit.cssH + ' CSS pixels, ' + (16 - empty.length) + ' of 16 tiles drawn');
  if (empty.length > 0 || fit.cssW !== phone.width || fit.cssH !== phone.height) {
    fail(name + ': the picture does not fill the canvas (flat tiles ' + empty.join(' ') + ')');
  }
}

// A first visit on a fresh profile: first frame, and the bytes the page's files took.
async function firstVisit(browser, line, name) {
  const context = await browser.createBrowserContext();
  const page = await newPhonePage(context, name);
  const client = await page.createCDPSession();
  await client.send('Network.enable');
  if (line) {
    await client.send('Network.emulateNetworkConditions', line);
  }
  const sent = {};
  const names = {};
  client.on('Network.responseReceived', (e) => {
    const file = new URL(e.response.url).pathname.split('/').pop();
    names[e.requestId] = file;
    sent[file] = { encoding: e.response.headers['content-encoding'] ||
                               e.response.headers['Content-Encoding'] || 'none', bytes: 0 };
  });
  client.on('Network.loadingFinished', (e) => {
    if (names[e.requestId] && sent[names[e.requestId]]) {
      sent[names[e.requestId]].bytes = e.encodedDataLength;
    }
  });
  let shot = null;
  const loading = (async () => {
    // The loading card with its bar part way.
    await page.waitForFunction(() => window.Module && window.Module.loadProgress > 0.4,
                               { timeout: 60000, polling: 20 }).catch(() => {});
    shot = await page.screenshot({ path: path.join(out, '0-loading.png') });
  })();
  const first = await open(page, '?trace');
  await loading;
  const wasm = sent['index.wasm'] || {};
  const data = sent['index.data'] || {};
  console.log('test-web: ' + name + ': first frame ' + first + ' ms; index.wasm ' + wasm.bytes +
              ' bytes (' + wasm.encoding + '), index.data ' + data.bytes + ' bytes (' +
              data.encoding + ')');
  // Chromium offers brotli to a local address as to a secure one: it gets the smallest.
  if (wasm.encoding !== 'br' || data.encoding !== 'br') {
    fail(name + ': the module and packed files were not sent compressed');
  }
  if (line && !shot) {
    fail(name + ': no loading card to see');
  }
  await context.close();
  return first;
}

(async () => {
  const { browser, close } = await shared.launch();
  try {
    // --- The first visit, on a fast line and on a 9 Mbit/s line with 60 ms each way.
    await firstVisit(browser, null, 'unthrottled');
    const slow = await firstVisit(browser, slowLine, '9 Mbit/s, 60 ms');
    if (slow > slowFirstFrameMs) {
      fail('the first frame on 9 Mbit/s and 60 ms came after ' + slow + ' ms (over ' +
           slowFirstFrameMs + ')');
    }

    // --- A line that drops the packed files: the card says so, and TRY AGAIN loads them.
    {
      const dropped = await browser.createBrowserContext();
      const page = await newPhonePage(dropped, 'dropped line');
      // (The browser's own line for the dropped request is expected here.)
      page.allowedError = /ERR_CONNECTION_RESET/;
      await page.setRequestInterception(true);
      let drops = 1;
      page.on('request', (r) => {
        if (r.url().endsWith('/index.data') && drops > 0) {
          drops--;
          r.abort('connectionreset');
        } else {
          r.continue();
        }
      });
      offline = true;
      await page.goto(url + '?trace', { waitUntil: 'load' });
      await waitFor('the loading card to offer another try', () => page.evaluate(() =>
        getComputedStyle(document.getElementById('retry')).display !== 'none'), 20000);
      const said = await page.evaluate(() =>
        document.getElementById('loading-text').textContent);
      offline = false;
      await page.click('#retry');
      await page.waitForFunction(() => window.Module && window.Module.firstFrameAt !== undefined,
                                 { timeout: 60000 });
      console.log('test-web: a dropped file: "' + said + '", then TRY AGAIN started the game');
      if (!/could not be loaded/.test(said)) {
        fail('the loading card did not say the game could not be loaded: ' + said);
      }
      await dropped.close();
    }

    const context = browser.defaultBrowserContext();
    // What a phone grants a game it plays: the clipboard (for sharing) and the wake lock.
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.grantPermissions', { origin, permissions: [
      'clipboardReadWrite', 'clipboardSanitizedWrite', 'wakeLockScreen'] });
    const page = await newPhonePage(context, 'phone');

    // --- Launch at level 7 on an empty store.
    const first = await open(page, '?trace&car&level=' + level);
    console.log('test-web: first frame ' + first + ' ms after navigation');
    await gameScene('the game scene');
    await page.waitForFunction(() => document.body.dataset.store === 'saved', { timeout: 20000 });
    await sleep(1500);
    await checkFills(page, '1-home');

    // --- A held touch in the lower middle of the screen drives the car.
    const mark = events.length;
    await page.touchscreen.touchStart(phone.width / 2, phone.height * 0.7);
    await waitFor('the touch to reach the game',
                  () => traced('touch', mark).some((e) => e.down === true), 5000);
    await sleep(400);
    await page.screenshot({ path: path.join(out, '2-driving.png') });
    const held = await frameTime(page, 2);
    await page.touchscreen.touchEnd();
    await waitFor('the lifted finger to reach the game',
                  () => traced('touch', mark).some((e) => e.down === false), 5000);
    console.log('test-web: frames while driving: ' + held.frames + ' in 2 s, median work ' +
                held.medianMs.toFixed(2) + ' ms');
    const steps = traced('car', mark).filter((e) => e.touch === true);
    const fastest = steps.reduce((m, e) => Math.max(m, e.speed), 0);
    const far = steps.reduce((m, e) => Math.max(m, Math.hypot(e.x - steps[0].x,
                                                              e.y - steps[0].y)), 0);
    console.log('test-web: car under the finger: ' + steps.length + ' steps, top speed ' +
                fastest.toFixed(2) + ', farthest ' + far.toFixed(2) + ' from the start');
    if (steps.length === 0 || fastest <= 0 || far <= 0) {
      fail('the held touch did not drive the car');
    }

    // --- The screen is kept awake while the game is open.
    const locked = await waitFor('the wake lock',
                                 () => page.evaluate(() => Module.wakeLockState === 'held'), 5000);
    // Hidden behind another tab the lock goes; shown again it is taken again.
    const other = await context.newPage();
    await other.bringToFront();
    const letGo = await waitFor('the wake lock to go while hidden',
                                 () => page.evaluate(() => Module.wakeLockState === 'released'),
                                 5000);
    await other.close();
    await page.bringToFront();
    const retaken = await waitFor('the wake lock again when shown',
                                  () => page.evaluate(() => Module.wakeLockState === 'held'), 5000);
    if (locked && letGo && retaken) {
      console.log('test-web: wake lock held, let go while hidden, held again when shown');
    }

    // --- With the network cut, a reload starts from the worker's files and the store.
    await page.waitForFunction(() => document.body.dataset.store === 'saved', { timeout: 20000 });
    await waitFor('the service worker',
                  () => page.evaluate(() => !!navigator.serviceWorker.controller), 30000);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const install = await (await page.createCDPSession()).send('Page.getInstallabilityErrors');
    const installErrors = install.installabilityErrors.map((e) => e.errorId);
    console.log('test-web: installable: ' + (installErrors.length === 0 ? 'yes' :
                                             'no (' + installErrors.join(', ') + ')'));
    if (installErrors.length > 0) {
      fail('the page cannot be installed: ' + installErrors.join(', '));
    }
    offline = true;
    await page.setOfflineMode(true);
    const served = [];
    const onResponse = (r) => served.push({ file: r.url(), worker: r.fromServiceWorker() });
    page.on('response', onResponse);
    const again = await open(page, '?trace');
    page.off('response', onResponse);
    await gameScene('the game scene offline');
    const fromWorker = served.filter((r) => r.worker).length;
    console.log('test-web: offline reload: first frame ' + again + ' ms, ' + fromWorker + ' of ' +
                served.length + ' files from the service worker');
    if (!served.some((r) => r.file.endsWith('index.wasm') && r.worker)) {
      fail('the offline reload did not come from the service worker');
    }
    if (traced('store').some((e) => e.key === 'CurrentLevel')) {
      fail('the reloaded game wrote the level again');
    }
    await sleep(1500);
    const still = await frameTime(page, 2);
    console.log('test-web: frames before any touch: ' + still.frames + ' in 2 s, median work ' +
                still.medianMs.toFixed(2) + ' ms');
    await page.setOfflineMode(false);
    offline = false;

    // --- A new build on the server: the next visit installs its worker, which replaces the
    // kept files; the visit after that runs the new page.
    const stamp = 'new build ' + Date.now();
    const worker = fs.readFileSync(path.join(site, 'sw.js'), 'utf8');
    const newWorker = worker.replace(/const VERSION = '([0-9a-f]+)';/, "const VERSION = '$1-next';");
    const pageFile = fs.readFileSync(path.join(site, 'index.html'), 'utf8');
    for (const [file, text] of [['sw.js', newWorker],
                                ['index.html', pageFile.replace('</body>',
                                                                '<!-- ' + stamp + ' --></body>')]]) {
      fs.writeFileSync(path.join(site, file), text);
      fs.rmSync(path.join(site, file + '.br'), { force: true });
      fs.rmSync(path.join(site, file + '.gz'), { force: true });
    }
    await open(page, '?trace');
    const replaced = await waitFor('the new build\'s worker to take over', () => page.evaluate(
      async () => (await caches.keys()).join(' ')).then((k) => /-next/.test(k) &&
                                                              k.split(' ').length === 1), 30000);
    await open(page, '?trace');
    const shown = await page.evaluate(() => document.documentElement.outerHTML);
    console.log('test-web: new build: ' + (replaced ? 'its files replaced the kept ones' :
                'not taken up') + (shown.includes(stamp) ? ', and the next visit runs it' : ''));
    if (!shown.includes(stamp)) {
      fail('the visit after a new build did not run the new page');
    }

    // --- The stored progress, read back by the game itself.
    const lines = [];
    const listen = (m) => lines.push(m.text());
    page.on('console', listen);
    await page.goto(url + '?progress', { waitUntil: 'load' });
    await waitFor('the stored progress', () => lines.some((l) => l.startsWith('CurrentLevel')),
                  20000);
    page.off('console', listen);
    const stored = lines.find((l) => l.startsWith('CurrentLevel'));
    console.log('test-web: after reload: ' + stored);
    if (stored !== 'CurrentLevel = ' + level) {
      fail('the level did not survive the reload: ' + stored);
    }

    // --- Level 1 played to its end by the autopilot, with vibration on, then off.
    async function playLevel(label) {
      await open(page, '?trace&autopilot&level=1');
      await gameScene('the game scene (' + label + ')');
      // A key press counts as the player having used the page (vibration needs that). The
      // autopilot's first hold comes a few frames into the scene, before the page can have
      // been used: its pulses are refused as a phone refuses them, so they are not counted.
      await page.keyboard.press('Shift');
      await sleep(500);
      const from = events.length;
      await page.evaluate(() => { window.vibrations.length = 0; });
      const done = await waitFor('level 1 to end (' + label + ')',
                                 () => traced('line', from).some((e) => e.tag === 'Finish'),
                                 120000);
      await sleep(500);
      const pulses = traced('haptic', from).length;
      const felt = await page.evaluate(() => window.vibrations.length);
      console.log('test-web: level 1 played to its end (' + label + '): ' + pulses +
                  ' haptic pulses, ' + felt + ' vibrations');
      return { done, pulses, felt };
    }
    const on = await playLevel('vibration on');
    if (on.done && (on.pulses === 0 || on.felt !== on.pulses)) {
      fail('with vibration on each pulse should vibrate: ' + JSON.stringify(on));
    }
    await page.screenshot({ path: path.join(out, '3-level-end.png') });
    // Vibration off in the quick menu, then the same level again.
    await open(page, '?trace');
    await gameScene('the game scene (settings)');
    await sleep(800);
    const before = events.length;
    await tap(page, at.gear);
    await tap(page, at.vibration);
    const switched = traced('store', before).some((e) => e.key === 'Vibration' && e.value === 1);
    if (!switched) {
      fail('the vibration button did not switch vibration off');
    }
    // Sharing from the same menu: no share sheet here, so the text is copied and said so.
    await tap(page, at.share);
    const shared = traced('share', before);
    const toast = await page.evaluate(() => document.getElementById('toast').textContent);
    const clip = await page.evaluate(() => navigator.clipboard.readText()).catch((e) => '' + e);
    console.log('test-web: share: "' + clip + '", on screen "' + toast + '"');
    if (shared.length !== 1 || shared[0].text !== shareText || clip !== shareText ||
        toast !== 'Copied') {
      fail('sharing did not copy the share text and say so');
    }
    // RATE in the rate panel (from the same menu, still open) opens the store page in a new
    // tab.
    const rated = events.length;
    await page.evaluate(() => { window.opened.length = 0; });
    await tap(page, at.rate);
    await tap(page, at.rateNow);
    const opened = await page.evaluate(() => window.opened);
    console.log('test-web: RATE opened ' + JSON.stringify(opened));
    if (opened.length !== 1 || opened[0].address !== storePage || opened[0].target !== '_blank' ||
        !traced('open', rated).some((e) => e.address === storePage && e.ok === true)) {
      fail('RATE did not open the store page in a new tab');
    }
    const off = await playLevel('vibration off');
    if (off.done && (off.pulses !== 0 || off.felt !== 0)) {
      fail('with vibration off nothing should vibrate: ' + JSON.stringify(off));
    }

    // --- SCORES shows the local top list (two levels finished: level 1 best).
    await open(page, '?trace');
    await gameScene('the game scene (scores)');
    await sleep(800);
    await tap(page, at.scores);
    await waitFor('the scores card', () => page.evaluate(() =>
      document.getElementById('scores').classList.contains('shown')), 5000);
    const top = await page.evaluate(() => document.getElementById('score-list').innerText);
    console.log('test-web: scores: ' + top.replace(/\s+/g, ' ').trim());
    await page.screenshot({ path: path.join(out, '4-scores.png') });
    if (!/1\. *Player *1 level/.test(top.replace(/\s+/g, ' '))) {
      fail('the scores card does not list the finished level');
    }
    await page.click('#scores-close');

    // --- A phone on its side: the card says turn it, and the game waits under it, silent,
    // the finger let go; turned back, its time goes on from where it stood.
    const sideMark = events.length;
    await page.setViewport({ ...phone, width: phone.height, height: phone.width });
    await sleep(800);
    const turned = await page.evaluate(() => ({
      card: getComputedStyle(document.getElementById('turn')).display !== 'none',
      paused: !!Module.pausedByTurn,
      sound: Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none',
    }));
    const lastBefore = events.length > 0 ? events[events.length - 1].t : 0;
    const sideways = await frameTime(page, 1);
    await page.screenshot({ path: path.join(out, '5-landscape.png') });
    const letGoOfFinger = traced('focus', sideMark).some((e) => e.focused === false);
    console.log('test-web: on its side: card ' + turned.card + ', ' + sideways.frames +
                ' frames in 1 s, sound ' + turned.sound + ', focus let go ' + letGoOfFinger);
    if (!turned.card || !turned.paused || sideways.frames > 0 || turned.sound !== 'suspended' ||
        !letGoOfFinger) {
      fail('on its side the page should cover, silence and hold the game');
    }
    const backMark = events.length;
    await page.setViewport(phone);
    await sleep(800);
    const upright = await frameTime(page, 1);
    const after = events.slice(backMark).find((e) => e.t !== undefined);
    const jump = after ? after.t - lastBefore : -1;
    console.log('test-web: upright again: game time went on by ' + jump.toFixed(3) +
                ' s across the pause');
    if (upright.frames === 0 || await page.evaluate(() => !!Module.pausedByTurn) ||
        !(jump >= 0 && jump < 0.1)) {
      fail('turned upright again the game did not go on from where it stood');
    }

    // --- Quit from the home screen in a tab opened on the address: a goodbye card.
    await page.evaluate(() => window.history.back());
    await sleep(800);
    await tap(page, at.quit);
    await waitFor('the goodbye card', () => page.evaluate(() =>
      document.getElementById('bye').classList.contains('shown')), 5000);
    await page.screenshot({ path: path.join(out, '6-quit.png') });
    await page.click('#again');
    await page.waitForFunction(() => window.Module && window.Module.firstFrameAt !== undefined,
                               { timeout: 60000 });
    console.log('test-web: quit shows the goodbye card; PLAY AGAIN starts the game again');

    // --- Without WebGL: the software renderer fills the screen and touches line up.
    const soft = await newPhonePage(context, 'software');
    await soft.evaluateOnNewDocument(() => {
      // This phone has a share sheet too.
      window.sheet = [];
      Navigator.prototype.share = function (offer) {
        window.sheet.push(offer);
        return Promise.resolve();
      };
      const get = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        return /webgl/.test(kind) ? null : get.call(this, kind, ...rest);
      };
    });
    await open(soft, '?trace');
    await gameScene('the game scene without WebGL');
    await sleep(1500);
    await checkFills(soft, '7-software');
    const softMark = events.length;
    await tap(soft, at.gear);
    if (!traced('ui', softMark).some((e) => e.name === 'settingsButton')) {
      fail('without WebGL a touch on the settings button missed it');
    }
    // A phone with a share sheet gets the game's subject and text there, and no "Copied".
    await tap(soft, at.share);
    const sheet = await soft.evaluate(() => ({ offers: window.sheet,
      toast: document.getElementById('toast').classList.contains('shown') }));
    console.log('test-web: share sheet offered ' + JSON.stringify(sheet.offers));
    if (!sheet.offers || sheet.offers.length !== 1 || sheet.offers[0].text !== shareText ||
        sheet.offers[0].title !== 'Hi! Play Curbside Game....' || sheet.toast) {
      fail('the share sheet did not get the share text');
    }
    const softFrames = await frameTime(soft, 2);
    console.log('test-web: software renderer: ' + softFrames.frames + ' frames in 2 s, median ' +
                'work ' + softFrames.medianMs.toFixed(2) + ' ms');
    await soft.close();

    // --- A browser that keeps nothing (private mode): the page says so and the game plays.
    const closed = await newPhonePage(context, 'no storage');
    await closed.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    await open(closed, '?trace');
    await gameScene('play without storage');
    const notice = await closed.evaluate(() => ({
      store: document.body.dataset.store,
      shown: getComputedStyle(document.getElementById('notice')).display !== 'none',
      text: document.getElementById('notice').textContent,
    }));
    console.log('test-web: without storage: ' + notice.store + ', "' + notice.text + '"');
    if (notice.store !== 'memory' || !notice.shown) {
      fail('a store that cannot persist was not reported on screen');
    }
    await sleep(1000);
    await closed.screenshot({ path: path.join(out, '8-no-storage.png') });
  } finally {
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
    await close();
  }
  for (const p of problems) {
    fail(p);
  }
  if (!process.exitCode) {
    console.log('test-web: passed; screenshots in ' + out);
  }
})().catch((e) => {
  fail(e.stack || String(e));
});
