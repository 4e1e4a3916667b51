// The page on touch screens without a keyboard (Chromium's touch emulation):
// the files under the display in a narrow window, the on-screen key row,
// touches on the display as the mouse.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  SOURCE, WEB_BUILD, MODE13, startSuite, sleep, waitFor, fileList, waitForMainLoop, decodePng,
  waitForDisplay, screenPointOf, headlessDump,
} from './harness.mjs';


const suite = await startSuite('touch');
const { work, browser, server } = suite;
const problems = [];
let runs = 0;
let shots = 0;

async function touchPage(width, height, isMobile) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('dialog', (dialog) => dialog.accept());
  await page.emulate({ viewport: { width, height, isMobile, hasTouch: true, deviceScaleFactor: 1 },
                       userAgent: await browser.userAgent() });
  await page.goto(server.url);
  await waitForMainLoop(page);
  return page;
}

// Taps the key row's buttons by their labels; { text } is typed into the
// row's text field (as a phone's own keyboard types) and sent with Type.
async function tapKeys(page, ...list) {
  for (const key of list) {
    if (typeof key === 'string') {
      const button = await page.evaluateHandle((label) =>
        Array.from(document.querySelectorAll('#keys button')).find((b) => b.textContent === label), key);
      assert.ok(button.asElement(), `a key ${key}`);
      await button.asElement().tap();
    } else {
      await page.tap('#key-text');
      await page.type('#key-text', key.text);
      await page.tap('#key-type');
    }
    await sleep(250);
  }
}

async function expected(page, script) {
  const dump = headlessDump({ mode13: MODE13, source: SOURCE, folder: join(work, `run${++runs}`), script });
  return decodePng(page, readFileSync(join(dump, 'screen.png')));
}

const box = (page, selector) => page.$eval(selector, (element) => {
  const r = element.getBoundingClientRect();
  return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width };
});

for (const [width, height, isMobile, layout] of [[390, 844, true, 'under'], [1024, 768, false, 'beside']]) {
  test(`${width} x ${height} by touch alone: a picture loaded, scrambled and saved`, async () => {
    const page = await touchPage(width, height, isMobile);
    assert.ok(await page.$eval('body', (body) => body.classList.contains('touch-keys')), 'the key row is shown');
    // The keys wrap evenly: no group leaves one key alone on a row.
    const rows = await page.$$eval('#keys .key-group:not(.key-text)', (groups) => groups.map((group) => {
      const counts = new Map();
      for (const key of group.children) counts.set(key.offsetTop, (counts.get(key.offsetTop) || 0) + 1);
      return [...counts.values()];
    }));
    for (const counts of rows) assert.ok(Math.min(...counts) > 1, `keys on each row: ${counts}`);
    const stage = await box(page, '#stage');
    const files = await box(page, '#files');
    if (layout === 'under') {
      assert.ok(files.top >= stage.bottom - 1, `the files (top ${files.top}) under the display (${stage.bottom})`);
      assert.ok(stage.width >= width - 1, 'the display as wide as the window');
    } else {
      assert.ok(files.left >= stage.right - 1, 'the files beside the display');
    }
    await tapKeys(page, 'F3', { text: 'sunset.pcx' }, 'Enter');
    await waitFor('sunset.pcx loaded', async () => /sunset\.pcx/.test(await page.title()));
    await tapKeys(page, 'S', 'E', '4', 'Enter', '2', 'Enter');
    await sleep(1500);
    const name = `t${width}`;
    await tapKeys(page, 'F4', 'E', { text: name }, 'Enter');
    await waitFor(`${name}.BMP, marked new`,
                  async () => (await fileList(page)).some((f) => f.name === `${name}.BMP` && f.written));
    const script = 'F3 wait 1 "sunset.pcx" Enter wait 100 S e "4" Enter "2" Enter wait 100 ' +
                   `F4 wait 1 E "${name}" Enter wait 5000`;
    await waitForDisplay(page, await expected(page, script), 'the scrambled picture',
                         { shot: join(work, `failed${++shots}.png`) });
    await page.close();
  });
}

test('touches as the mouse: tap left, long press right, two-finger tap middle', async () => {
  const page = await touchPage(1024, 768, false);
  const cdp = await page.createCDPSession();
  const at = (x, y) => screenPointOf(page, x, y);
  const touch = async (points, heldMs = 60) => {
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart',
                   touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
    await sleep(heldMs);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    await sleep(250);
  };
  await tapKeys(page, 'F3', { text: 'sunset.pcx' }, 'Enter');
  await waitFor('sunset.pcx loaded', async () => /sunset\.pcx/.test(await page.title()));
  // Copy: the corners by a tap and a long press, started by two fingers.
  await tapKeys(page, 'C');
  await touch([await at(10, 20)]);
  await touch([await at(40, 35)], 900);
  const [x, y] = await at(40, 35);
  await touch([[x, y], [x + 60, y + 40]]);
  // Paste where a tap puts it.
  await tapKeys(page, 'V');
  await touch([await at(100, 50)]);
  const script = 'F3 wait 1 "sunset.pcx" Enter wait 100 C wait 1 mouse 10 20 press left wait 20 ' +
                 'release left wait 20 mouse 40 35 press right wait 20 release right wait 20 ' +
                 'press middle wait 20 release middle wait 100 V wait 100 mouse 100 50 wait 20 ' +
                 'press left wait 20 release left wait 200';
  await waitForDisplay(page, await expected(page, script), 'the paste placed by touch',
                       { shot: join(work, `failed${++shots}.png`) });
  await page.close();
});

test('the pages reported no errors', () => {
  assert.deepEqual(problems, []);
});
