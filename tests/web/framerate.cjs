// The browser build's frame rate on a phone viewport: level 59 driven by the autopilot for a
// while, in headless chromium drawing WebGL in software, once at this machine's speed and once
// with the CPU slowed to a phone's. Prints one line per run; fails only if the page does.
'use strict';
const { phone, userAgent, launch } = require('./browser.cjs');

const [url] = process.argv.slice(2);
const seconds = Number(process.env.SECONDS_MEASURED || 20);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function quantile(sorted, q) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * q))] : 0;
}

async function measure(browser, slowdown) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.emulate({ viewport: phone, userAgent });
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const cdp = await page.createCDPSession();
  await page.goto(url + '?autopilot&level=59', { waitUntil: 'load' });
  await page.waitForFunction(() => window.Module && window.Module.firstFrameAt !== undefined,
                             { timeout: 60000 });
  // The level's first seconds lay the road; measure the driving after them.
  await sleep(3000);
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  await page.evaluate(() => {
    window.shownFrames = 0;
    const count = () => { window.shownFrames++; requestAnimationFrame(count); };
    requestAnimationFrame(count);
  });
  const work = [];
  const started = Date.now();
  for (let i = 0; i < seconds; i++) {
    await page.evaluate(() => { window.Module.frameWorkMs.length = 0; });
    await sleep(1000);
    work.push(...await page.evaluate(() => window.Module.frameWorkMs.slice()));
  }
  const elapsed = (Date.now() - started) / 1000;
  const shown = await page.evaluate(() => window.shownFrames);
  await context.close();
  work.sort((a, b) => a - b);
  const label = slowdown > 1 ? 'CPU slowed ' + slowdown + 'x' : "this machine's CPU";
  console.log('web frame rate, level 59 autopilot, 390x844 at 3x, ' + label + ': ' +
              (shown / elapsed).toFixed(1) + ' frames/s, work p50 / p99 ' +
              quantile(work, 0.5).toFixed(2) + ' / ' + quantile(work, 0.99).toFixed(2) + ' ms');
  if (errors.length) {
    console.error('framerate: page errors: ' + errors.join('; '));
    process.exitCode = 1;
  }
}

(async () => {
  const { browser, close } = await launch();
  try {
    await measure(browser, 1);
    await measure(browser, 4);
  } finally {
    await close();
  }
})();
