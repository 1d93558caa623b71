// Drives the browser build in headless chromium like a phone: launch, a held touch that
// drives the car, a reload that keeps the stored level, screenshots. Any console error,
// page error or failed request fails the run.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out] = process.argv.slice(2);
const level = 7;
// A phone in portrait; VIEWPORT=WxHxSCALE sets another (to compare with a desktop window).
const phone = { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
if (process.env.VIEWPORT) {
  const [w, h, scale] = process.env.VIEWPORT.split('x').map(Number);
  Object.assign(phone, { width: w, height: h, deviceScaleFactor: scale || 1 });
}
// RENDERER=software draws without WebGL (SDL's own software renderer).
const renderer = process.env.RENDERER ? '&renderer=' + process.env.RENDERER : '';
const problems = [];
const log = [];
const events = [];

function fail(message) {
  console.error('test-web: FAIL: ' + message);
  process.exitCode = 1;
}

async function open(page, query) {
  events.length = 0;
  const started = Date.now();
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.firstFrameAt !== undefined,
                             { timeout: 60000 });
  const firstFrame = await page.evaluate(() => window.Module.firstFrameAt);
  return { firstFrameMs: Math.round(firstFrame), wallMs: Date.now() - started };
}

// The game's trace comes through the console, one JSON object a line.
function traced(ev) {
  return events.filter((e) => e.ev === ev);
}

async function waitFor(what, test, ms) {
  const until = Date.now() + ms;
  while (Date.now() < until) {
    if (test()) {
      return true;
    }
    await new Promise((r) => setTimeout(r, 50));
  }
  fail('timed out waiting for ' + what);
  return false;
}

// The median of each frame's own work over the next `seconds`, and the frames drawn.
async function frameTime(page, seconds) {
  await page.evaluate(() => { window.Module.frameWorkMs.length = 0; });
  await new Promise((r) => setTimeout(r, seconds * 1000));
  return page.evaluate(() => {
    const times = window.Module.frameWorkMs.slice().sort((a, b) => a - b);
    return { frames: times.length, medianMs: times[Math.floor(times.length / 2)] || 0 };
  });
}

(async () => {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'curbside-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required', '--mute-audio',
           '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: phone, userAgent:
      'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) ' +
      'Chrome/120.0 Mobile Safari/537.36' });
    page.on('console', (m) => {
      const text = m.text();
      log.push(m.type() + ': ' + text);
      if (text.startsWith('{"t":')) {
        try {
          events.push(JSON.parse(text));
        } catch (e) {
          problems.push('unreadable trace line: ' + text);
        }
      }
      if (m.type() === 'error') {
        problems.push('console error: ' + text);
      }
    });
    page.on('pageerror', (e) => problems.push('page error: ' + e.message));
    page.on('requestfailed', (r) => problems.push('request failed: ' + r.url()));
    page.on('response', (r) => {
      if (r.status() >= 400) {
        problems.push('HTTP ' + r.status() + ': ' + r.url());
      }
    });

    // Launch at level 7 on an empty store: the first frame, then play.
    const first = await open(page, '?trace&car&level=' + level + renderer);
    console.log('test-web: first frame ' + first.firstFrameMs + ' ms after navigation');
    await waitFor('the game scene', () => traced('scene').some((e) => e.name === 'Game'), 20000);
    await page.waitForFunction(() => document.body.dataset.store === 'saved', { timeout: 20000 });
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(out, '1-launch.png') });
    // The canvas covers the screen at the device's own pixels (sharp on dense screens).
    const fit = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      const r = c.getBoundingClientRect();
      return { w: c.width, h: c.height, cssW: r.width, cssH: r.height,
               screenW: innerWidth, screenH: innerHeight, ratio: devicePixelRatio };
    });
    console.log('test-web: canvas ' + fit.w + 'x' + fit.h + ' pixels on a ' + fit.screenW + 'x' +
                fit.screenH + ' screen at ' + fit.ratio + 'x');
    if (fit.cssW !== fit.screenW || fit.cssH !== fit.screenH ||
        Math.abs(fit.w - fit.screenW * fit.ratio) > 1 || Math.abs(fit.h - fit.screenH * fit.ratio) > 1) {
      fail('the canvas does not cover the screen at its pixel density: ' + JSON.stringify(fit));
    }

    // A held touch in the lower middle of the screen drives the car.
    const x = phone.width / 2;
    const y = phone.height * 0.7;
    const mark = events.length;
    await page.touchscreen.touchStart(x, y);
    await waitFor('the touch to reach the game',
                  () => events.slice(mark).some((e) => e.ev === 'touch' && e.down === true), 5000);
    await new Promise((r) => setTimeout(r, 400));
    await page.screenshot({ path: path.join(out, '2-driving.png') });
    const held = await frameTime(page, 2);
    await page.screenshot({ path: path.join(out, '2-held-on.png') });
    await page.touchscreen.touchEnd();
    await waitFor('the lifted finger to reach the game',
                  () => events.slice(mark).some((e) => e.ev === 'touch' && e.down === false), 5000);
    console.log('test-web: frames while driving: ' + held.frames + ' in 2 s, median work ' +
                held.medianMs.toFixed(2) + ' ms');
    // The car's fixed steps under the finger, until it stops for good (a crash ends it).
    const steps = events.slice(mark).filter((e) => e.ev === 'car' && e.touch === true);
    const fastest = steps.reduce((m, e) => Math.max(m, e.speed), 0);
    const far = steps.reduce((m, e) => Math.max(m, Math.hypot(e.x - steps[0].x,
                                                              e.y - steps[0].y)), 0);
    const crashed = steps.some((e) => e.over === true);
    console.log('test-web: car under the finger: ' + steps.length + ' steps, top speed ' +
                fastest.toFixed(2) + ', farthest ' + far.toFixed(2) + ' from the start' +
                (crashed ? ', then crashed' : ''));
    if (steps.length === 0 || fastest <= 0 || far <= 0) {
      fail('the held touch did not drive the car');
    }

    // Reload: the game starts again from the stored progress.
    await page.waitForFunction(() => document.body.dataset.store === 'saved', { timeout: 20000 });
    const second = await open(page, '?trace' + renderer);
    console.log('test-web: first frame after reload ' + second.firstFrameMs + ' ms');
    await waitFor('the game scene after reload',
                  () => traced('scene').some((e) => e.name === 'Game'), 20000);
    if (traced('store').some((e) => e.key === 'CurrentLevel')) {
      fail('the reloaded game wrote the level again');
    }
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot({ path: path.join(out, '3-reloaded.png') });
    const still = await frameTime(page, 3);
    console.log('test-web: frames before any touch: ' + still.frames + ' in 3 s, median work ' +
                still.medianMs.toFixed(2) + ' ms');

    // The game's own progress readout, from the browser's storage after a third load.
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

    // A browser that keeps nothing (private mode): the page says so and the game still plays.
    const closed = await browser.newPage();
    await closed.emulate({ viewport: phone, userAgent: await page.evaluate(() => navigator.userAgent) });
    await closed.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { value: undefined });
    });
    const played = [];
    closed.on('console', (m) => {
      if (m.type() === 'error') {
        problems.push('console error without storage: ' + m.text());
      }
      if (m.text().includes('"name":"Game"')) {
        played.push(m.text());
      }
    });
    closed.on('pageerror', (e) => problems.push('page error without storage: ' + e.message));
    await closed.goto(url + '?trace', { waitUntil: 'load' });
    await closed.waitForFunction(() => window.Module && window.Module.firstFrameAt !== undefined,
                                 { timeout: 60000 });
    await waitFor('play without storage', () => played.length > 0, 20000);
    const notice = await closed.evaluate(() => ({
      store: document.body.dataset.store,
      shown: getComputedStyle(document.getElementById('notice')).display !== 'none',
      text: document.getElementById('notice').textContent,
    }));
    console.log('test-web: without storage: ' + notice.store + ', "' + notice.text + '"');
    if (notice.store !== 'memory' || !notice.shown) {
      fail('a store that cannot persist was not reported on screen');
    }
    await new Promise((r) => setTimeout(r, 1000));
    await closed.screenshot({ path: path.join(out, '4-no-storage.png') });
  } finally {
    fs.writeFileSync(path.join(out, 'console.log'), log.join('\n') + '\n');
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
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
