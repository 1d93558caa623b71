// Screenshots of the page's screens at a few phone and tablet sizes, for looking at: the
// loading card (on a 9 Mbit/s line), home, a level being driven, the goodbye card and the
// software renderer. Usage: node shots.cjs URL OUT_DIR (tests/web/run.sh serves a build).
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');

const [url, out] = process.argv.slice(2);
const sizes = [
  { name: 'phone-390x844', width: 390, height: 844, deviceScaleFactor: 3 },
  { name: 'phone-360x800', width: 360, height: 800, deviceScaleFactor: 2 },
  { name: 'tablet-820x1180', width: 820, height: 1180, deviceScaleFactor: 2 },
  { name: 'phone-landscape-844x390', width: 844, height: 390, deviceScaleFactor: 3 },
];
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const ready = (page) => page.waitForFunction(
  () => window.Module && window.Module.firstFrameAt !== undefined, { timeout: 60000 });

(async () => {
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
    args: ['--no-sandbox', '--mute-audio', '--enable-unsafe-swiftshader', '--use-angle=swiftshader'],
  });
  try {
    for (const size of sizes) {
      const viewport = { ...size, isMobile: true, hasTouch: true };
      const shot = (page, what) => page.screenshot({ path: path.join(out, size.name + '-' + what + '.png') });
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.emulate({ viewport, userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) ' +
        'AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36' });
      const cdp = await page.createCDPSession();
      await cdp.send('Network.enable');
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 60,
        downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 });
      await page.goto(url, { waitUntil: 'load' });
      await page.waitForFunction(() => window.Module && window.Module.loadProgress > 0.5,
                                 { polling: 20, timeout: 60000 });
      await shot(page, '1-loading');
      await ready(page);
      await cdp.send('Network.emulateNetworkConditions', { offline: false, latency: 0,
        downloadThroughput: -1, uploadThroughput: -1 });
      await sleep(1500);
      await shot(page, '2-home');
      await page.touchscreen.touchStart(size.width / 2, size.height * 0.7);
      await sleep(1800);
      await shot(page, '3-level');
      await page.touchscreen.touchEnd();
      // The goodbye card as quitting shows it where the page cannot go back.
      await page.evaluate(() => window.Module.onLoopEnd());
      await sleep(300);
      await shot(page, '4-quit');
      const soft = await context.newPage();
      await soft.emulate({ viewport, userAgent: await page.evaluate(() => navigator.userAgent) });
      await soft.goto(url + '?renderer=software', { waitUntil: 'load' });
      await ready(soft);
      await sleep(1500);
      await shot(soft, '5-software');
      await context.close();
    }
  } finally {
    await browser.close();
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exitCode = 1;
});
