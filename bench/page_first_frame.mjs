// The page's start-up in headless Chromium from a local server: the time from
// navigation to the first frame of the start-up screen, with an empty cache
// (a first visit) and with the page's files cached, and the bytes sent; from
// a plain static server and from make serve-web's compressing one.
// usage: node bench/page_first_frame.mjs [WEB_BUILD] [RUNS]
// (puppeteer-core from tests/browser: cd tests/browser && npm ci)
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve, serveCompressed, launch } from '../tests/browser/harness.mjs';

const build = resolve(process.argv[2] || 'build-web');
const runs = Number(process.argv[3] || 5);
const { browser, error } = await launch(mkdtempSync(join(tmpdir(), 'mode13-first-frame-')));
if (error) {
  console.log(`the browser cannot start: ${error}`);
  process.exit(1);
}

// Milliseconds from the navigation's start to the first frame shown, and the
// bytes that came over the network for it.
async function firstFrame(page, url) {
  await page.evaluateOnNewDocument(() => {
    const look = () => {
      const web = window.Module && window.Module.mode13Web;
      if (web && web.frames > 0) {
        window.firstFrameAt = performance.now();
      } else {
        requestAnimationFrame(look);
      }
    };
    requestAnimationFrame(look);
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (event) => { bytes += event.encodedDataLength; });
  await page.goto(url);
  await page.waitForFunction(() => window.firstFrameAt !== undefined, { timeout: 60000 });
  const ms = await page.evaluate(() => window.firstFrameAt);
  await cdp.detach();
  return { ms, bytes };
}

const median = (list) => list.slice().sort((a, b) => a - b)[Math.floor(list.length / 2)];
for (const [serverName, start] of [['plain server', serve], ['make serve-web', serveCompressed]]) {
  const server = await start(build);
  for (const [what, cached] of [['first visit', false], ['files cached', true]]) {
    const times = [];
    let sent = 0;
    for (let i = 0; i < runs; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      page.on('dialog', (dialog) => dialog.accept());
      if (cached) {
        await firstFrame(page, server.url);  // the visit that fills the caches
        await page.evaluate(() => page.store.settled());
      }
      const result = await firstFrame(page, server.url);
      times.push(result.ms);
      sent = result.bytes;
      await context.close();
    }
    console.log(`${serverName}, ${what}: first frame ${median(times).toFixed(0)} ms after navigation ` +
                `(median of ${runs}: ${times.map((t) => t.toFixed(0)).join(', ')})` +
                (cached ? ', its files through the service worker' : `, ${sent} bytes sent`));
  }
  await server.close();
}
await browser.close();
