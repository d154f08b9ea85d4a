// Browser test of the web build: loads the page in the machine's chromium (headless, software
// WebGL), waits for the first frame, taps the start control where it shows, steers with touch
// drags, checks that the attempt started and the hand moved, reloads and checks that the save
// survived, and writes screenshots of the start screen and of play.
//   node tools/web/test.mjs URL SCREENSHOT_DIR
import puppeteer from 'puppeteer-core';
import { execSync } from 'node:child_process';

const [url, shots] = process.argv.slice(2);
const chromium = process.env.LONGHAND_CHROMIUM || execSync('command -v chromium || command -v chromium-browser').toString().trim();
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run'];
// Chromium refuses to start as root with its sandbox on; users' runs keep it.
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args });
const failures = [];
const check = (ok, what) => { console.log((ok ? 'ok   ' : 'FAIL ') + what); if (!ok) failures.push(what); };
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  page.on('console', m => { if (/error|longhand/i.test(m.text())) console.log('  console: ' + m.text()); });
  page.on('pageerror', e => failures.push('page error: ' + e.message));
  const state = () => page.evaluate(() => window.longhandState || null);
  const waitFor = (fn, ms) => page.waitForFunction(fn, { timeout: ms, polling: 50 });

  const t0 = Date.now();
  await page.goto(url);
  await waitFor(() => window.longhandState && window.longhandState.frames >= 1, 30000);
  console.log(`load to first frame: ${Date.now() - t0} ms`);
  await waitFor(() => window.longhandState.play[0] >= 0, 15000);
  await new Promise(r => setTimeout(r, 1200));  // let the start screen finish appearing
  await page.screenshot({ path: `${shots}/web-start.png` });

  const s0 = await state();
  await page.touchscreen.tap(s0.play[0], s0.play[1]);
  await waitFor(() => window.longhandState.started, 10000).catch(() => {});
  check((await state()).started, 'the start control starts the attempt');

  // Steer: press low on the screen and drag up and around, as a thumb would.
  const before = (await state()).tip;
  const cx = 202, cy = 560;
  await page.touchscreen.touchStart(cx, cy);
  const steerStart = Date.now();
  const framesAtSteer = (await state()).frames;
  for (let i = 1; i <= 40; ++i) {
    const a = i / 40 * Math.PI * 1.5;
    await page.touchscreen.touchMove(cx + Math.sin(a) * 70, cy - 60 - Math.cos(a) * 40);
    await new Promise(r => setTimeout(r, 30));
    if (i === 25) await page.screenshot({ path: `${shots}/web-play.png` });  // mid-move, finger down
  }
  await page.touchscreen.touchEnd();
  const steerSeconds = (Date.now() - steerStart) / 1000;
  console.log(`steered for ${steerSeconds.toFixed(1)} s at ${(((await state()).frames - framesAtSteer) / steerSeconds).toFixed(1)} ` +
              'frames per second (software WebGL)');
  const after = (await state()).tip;
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  check(moved > 0.3, `the hand's tip moved (${moved.toFixed(2)} units)`);

  // A save: the level counter and the coins are in the store; it must come back after a reload.
  await page.evaluate(() => new Promise(r => setTimeout(r, 1500)));  // a flush and a sync
  const saved = await state();
  await page.reload();
  await waitFor(() => window.longhandState && window.longhandState.frames >= 5, 30000);
  const back = await state();
  check(saved.restored === 0 && back.restored > 0,
        `the save folder comes back from the browser's storage (${back.restored} files)`);
  check(back.coins === saved.coins && back.level === saved.level,
        `the save survives a reload (coins ${saved.coins} -> ${back.coins}, level ${saved.level} -> ${back.level})`);
} finally {
  await browser.close();
}
if (failures.length) { console.log(`browser test: ${failures.length} failed`); process.exit(1); }
console.log('browser test: passed');
