import puppeteer from 'puppeteer-core';
const url = process.argv[2];
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run']});
const page = await browser.newPage();
await page.setViewport({width: 405, height: 720, deviceScaleFactor: 2, isMobile: true, hasTouch: true});
page.on('console', m => console.log('CONSOLE', m.text()));
page.on('pageerror', e => console.log('PAGEERROR', e.message));
const t0 = Date.now();
await page.goto(url);
try { await page.waitForFunction(() => window.longhandState && window.longhandState.frames >= 10, {timeout: 20000}); } catch (e) { console.log('no frames', e.message); }
console.log('first frames after', Date.now() - t0, 'ms', JSON.stringify(await page.evaluate(() => window.longhandState)));
await new Promise(r => setTimeout(r, 1500));
await page.screenshot({path: '/tmp/web2.png'});
await browser.close();
