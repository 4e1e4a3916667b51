// Makes docs/web.png: the page in headless Chromium with a sample picture
// loaded with F3, as a visitor sees it; and docs/web-phone.png, the page on a
// 390 x 844 touch screen with the picture named in the address.
// usage: node tools/make_web_screenshot.mjs [WEB_BUILD] [SAMPLE]
import { mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { serve, launch, sleep } from '../tests/browser/harness.mjs';

const root = resolve(import.meta.dirname, '..');
const build = resolve(process.argv[2] || join(root, 'build-web'));
const sample = process.argv[3] || 'sunset.pcx';
const server = await serve(build);
const started = await launch(mkdtempSync(join(tmpdir(), 'mode13-shot-')));
if (started.error) {
  console.error(`error: ${started.error}`);
  process.exit(1);
}
try {
  const page = await started.browser.newPage();
  await page.setViewport({ width: 1100, height: 640 });
  await page.goto(server.url);
  await page.waitForFunction(() => Module.mode13Web?.shown?.width === 320, { timeout: 60000 });
  await sleep(500);
  await page.keyboard.press('F3');
  await sleep(300);
  await page.keyboard.type(sample, { delay: 40 });
  await page.keyboard.press('Enter');
  await sleep(3000);
  await page.screenshot({ path: join(root, 'docs/web.png') });
  console.log('docs/web.png');
  const phone = await started.browser.newPage();
  await phone.emulate({ viewport: { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 1 },
                        userAgent: await started.browser.userAgent() });
  await phone.goto(`${server.url}?${sample}`);
  await phone.waitForFunction((name) => document.title.includes(name), { timeout: 60000 }, sample);
  await sleep(1000);
  await phone.screenshot({ path: join(root, 'docs/web-phone.png') });
  console.log('docs/web-phone.png');
} finally {
  await started.browser.close();
  await server.close();
}
