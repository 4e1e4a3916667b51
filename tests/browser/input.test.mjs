// The page's input rules in headless Chromium: which keys the browser keeps,
// drops by kind, the pointer followed where the editor moves it, tones that
// cannot hold the editor, and a picture named in the address.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  SOURCE, WEB_BUILD, MODE13, startSuite, sleep, waitFor, fileList, typeKeys, openEditor,
  displayImage, decodePng, waitForDisplay, screenPointOf, headlessDump, dropFiles,
} from './harness.mjs';


const suite = await startSuite('input');
const { work, browser, server } = suite;
const problems = [];
let runs = 0;
let shots = 0;

// The headless host's screen after `script`, started with sunset.pcx.
async function expected(page, script, files = []) {
  const dump = headlessDump({ mode13: MODE13, source: SOURCE, folder: join(work, `run${++runs}`),
                              script, files, args: ['sunset.pcx'] });
  return decodePng(page, readFileSync(join(dump, 'screen.png')));
}

const shown = (page, screen, what) =>
  waitForDisplay(page, screen, what, { shot: join(work, `failed${++shots}.png`) });

const title = (page, pattern) => waitFor(`the title ${pattern}`, async () => pattern.test(await page.title()));

// Whether the page let the browser have a key: a synthetic key press on the
// display (the browser does nothing with one) that no listener of the page
// prevented.
async function browserHas(page, init) {
  return page.evaluate((options) => {
    const event = new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...options });
    document.getElementById('screen').dispatchEvent(event);
    return !event.defaultPrevented;
  }, init);
}

test('a picture named in the address loads after the start-up', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await title(page, /sunset\.pcx/);
  await shown(page, await expected(page, ''), 'sunset.pcx from the address');
  await page.close();
});

test('keys: the browser keeps its own, the editor the ones it uses', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await title(page, /sunset\.pcx/);
  const mainScreen = [
    ['Cmd+S', { key: 's', code: 'KeyS', metaKey: true }, true],
    ['Cmd+Z', { key: 'z', code: 'KeyZ', metaKey: true }, true],
    ['F5', { key: 'F5', code: 'F5' }, true],
    ['F11', { key: 'F11', code: 'F11' }, true],
    ['Ctrl+plus', { key: '=', code: 'Equal', ctrlKey: true }, true],
    ['Ctrl+minus', { key: '-', code: 'Minus', ctrlKey: true }, true],
    ['Ctrl+0', { key: '0', code: 'Digit0', ctrlKey: true }, true],
    ['Tab', { key: 'Tab', code: 'Tab' }, true],
    ['Shift+Tab', { key: 'Tab', code: 'Tab', shiftKey: true }, true],
    ['Ctrl+F5 (a capture key)', { key: 'F5', code: 'F5', ctrlKey: true }, false],
    ['the digit 5', { key: '5', code: 'Digit5' }, false],
  ];
  for (const [name, init, browserKeeps] of mainScreen) {
    assert.equal(await browserHas(page, init), browserKeeps, `${name} on the main screen`);
  }
  await title(page, /palette 5$/);  // the digit reached the editor, Cmd+S and Cmd+Z did not
  assert.equal((await displayImage(page)).width, 320, 'no prompt opened');
  // A real Tab moves the focus on to the page's controls.
  await page.focus('#screen');
  await page.keyboard.press('Tab');
  assert.notEqual(await page.evaluate(() => document.activeElement.id), 'screen', 'Tab left the display');
  await page.keyboard.down('Shift');
  await page.keyboard.press('Tab');
  await page.keyboard.up('Shift');
  assert.equal(await page.evaluate(() => document.activeElement.id), 'screen', 'Shift+Tab came back');
  // In a text-mode prompt Tab is the editor's.
  await typeKeys(page, 'F3');
  await waitFor('the load prompt', async () => (await displayImage(page)).width !== 320);
  assert.equal(await browserHas(page, { key: 'Tab', code: 'Tab' }), false, 'Tab in a prompt');
  assert.equal(await browserHas(page, { key: 'F5', code: 'F5' }), true, 'F5 in a prompt');
  await typeKeys(page, 'n');  // keep the picture
  await waitFor('the main screen', async () => (await displayImage(page)).width === 320);
  // After the program ended every key is the browser's.
  await typeKeys(page, 'Escape', 'y');
  await waitFor('the end', () => page.evaluate(() => Module.mode13Web.ended));
  for (const [name, init] of [['Ctrl+R', { key: 'r', code: 'KeyR', ctrlKey: true }],
                              ['F5', { key: 'F5', code: 'F5' }], ['F4', { key: 'F4', code: 'F4' }]]) {
    assert.equal(await browserHas(page, init), true, `${name} after the end`);
  }
  await page.close();
});


test('drops by kind: a palette file is only added, of several pictures the first loads', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await title(page, /sunset\.pcx/);
  const palette = Buffer.concat([Buffer.from('PALETTE\n\x1a', 'latin1'), Buffer.alloc(768, 21)]);
  for (const name of ['grey.pal', 'grey-palette']) {
    await dropFiles(page, '#screen', [[name, palette]]);
    await waitFor(`${name} in the file list`, async () => (await fileList(page)).some((f) => f.name === name));
  }
  // Had a drop gone to the loader, its question would take these keys.
  await typeKeys(page, '5', '6');
  await title(page, /palette 6$/);
  await shown(page, await expected(page, '5 wait 100 6 wait 100'), 'the picture, untouched by the palette drops');
  // The larger picture first: read in parallel, the smaller one is ready first.
  const first = readFileSync(join(SOURCE, 'samples/plasma.bmp'));
  const second = readFileSync(join(SOURCE, 'samples/sunset.pcx'));
  await dropFiles(page, '#screen', [['first.bmp', first], ['second.pcx', second]]);
  await waitFor('the question', async () => (await displayImage(page)).width !== 320);
  await typeKeys(page, 'y');  // the picture on show will be lost
  await title(page, /first\.bmp/);  // at once, not at the next key
  const names = (await fileList(page)).map((file) => file.name);
  assert.ok(names.includes('first.bmp') && names.includes('second.pcx'), 'both pictures added');
  await shown(page, await expected(page, '5 wait 100 6 wait 100 F3 wait 1 y wait 1 "first.bmp" Enter wait 100',
                                  [[join(SOURCE, 'samples/plasma.bmp'), 'first.bmp']]), 'the first picture');
  await page.close();
});

// Where the paste outline is: the top-left corner of what differs from `base`.
function outlineCorner(image, base) {
  const a = Buffer.from(image.rgba, 'base64');
  const b = Buffer.from(base.rgba, 'base64');
  let x0 = Infinity;
  let y0 = Infinity;
  for (let y = 0; y < 200; ++y) {
    for (let x = 0; x < 320; ++x) {
      const i = (y * 320 + x) * 4;
      if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
        x0 = Math.min(x0, x);
        y0 = Math.min(y0, y);
      }
    }
  }
  return [x0, y0];
}

test('paste follows the pointer: the outline on it after every stop, the click acts there', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await title(page, /sunset\.pcx/);
  const click = async (x, y, button) => {
    const [px, py] = await screenPointOf(page, x, y);
    await page.mouse.move(px, py);
    await sleep(100);
    await page.mouse.down({ button });
    await sleep(60);
    await page.mouse.up({ button });
    await sleep(150);
  };
  // Copy a 31 x 16 rectangle.
  await typeKeys(page, 'C');
  await click(10, 20, 'left');
  await click(40, 35, 'right');
  await typeKeys(page, 'Enter');
  const copy = 'C wait 1 mouse 10 20 press left wait 20 release left wait 20 mouse 40 35 press right ' +
               'wait 20 release right wait 20 Enter wait 100';
  const base = await expected(page, copy);
  await shown(page, base, 'the picture after the copy');
  await typeKeys(page, 'V');
  const corner = async (x, y, how) => {
    let last = null;
    try {
      await waitFor(`the outline at (${x}, ${y}) after ${how} moves`, async () => {
        last = outlineCorner(await displayImage(page), base);
        return last[0] === x && last[1] === y;
      }, 5000);
    } catch (error) {
      throw new Error(`${error.message}: it is at (${last})`);
    }
  };
  // Paced moves: a pause after each.
  const paced = [[60, 70], [90, 40], [120, 100], [70, 120], [150, 60], [30, 90]];
  for (const [x, y] of paced) {
    const [px, py] = await screenPointOf(page, x, y);
    await page.mouse.move(px, py, { steps: 4 });
    await sleep(150);
    await corner(x, y, 'paced');
  }
  // Fast moves: many steps without a pause, then a stop.
  for (const [x, y] of [[200, 150], [100, 30], [250, 170]]) {
    const [px, py] = await screenPointOf(page, x, y);
    await page.mouse.move(px, py, { steps: 25 });
    await corner(x, y, 'fast');
  }
  await click(250, 170, 'left');
  const paste = ' V wait 100 mouse 250 170 wait 100 press left wait 20 release left wait 200';
  await shown(page, await expected(page, copy + paste), 'the paste where the outline was');
  await page.close();
});

test('a suspended audio device: tones take their own time, not a second each', async () => {
  const page = await browser.newPage();
  page.on('pageerror', (error) => problems.push(error.message));
  // A context that the browser never lets run (as for a page in the background).
  await page.evaluateOnNewDocument(() => {
    const Real = window.AudioContext;
    window.AudioContext = class extends Real {
      constructor(...args) {
        super(...args);
        super.suspend();
      }
      resume() { return Promise.resolve(); }
    };
  });
  await page.goto(server.url + '?sunset.pcx');
  await title(page, /sunset\.pcx.*palette 0$/);
  await page.focus('#screen');
  // Each digit selects a palette with two tones; 32 tones fill the queue.
  let took = 0;
  for (let i = 1; i <= 24; ++i) {
    const digit = String(i % 10);
    const t0 = Date.now();
    await page.keyboard.press(digit);
    await title(page, new RegExp(`palette ${digit}$`));
    took += Date.now() - t0;
  }
  const state = await page.evaluate(() => Module.mode13Web.audio && Module.mode13Web.audio.state);
  const tones = await page.evaluate(() => Module.mode13Web.tones.length);
  console.log(`24 digits with the audio device ${state}: ${(took / 1000).toFixed(2)} s, ${tones} tones`);
  assert.notEqual(state, 'running');
  // The tones last 0.8 s together; a second's wait per tone from the 33rd on
  // made it 16 s and more.
  assert.ok(took < 8000, `24 digits took ${took} ms`);
  assert.ok(tones >= 48, `${tones} tones timed as if played`);
  await page.close();
});

test('accessibility: a keyboard reaches Add files, links name their file, the text screen is offered', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await title(page, /sunset\.pcx/);
  await page.focus('#screen');
  let reached = false;
  for (let i = 0; i < 40 && !reached; ++i) {
    await page.keyboard.press('Tab');
    reached = await page.evaluate(() => document.activeElement.id === 'add-files');
  }
  assert.ok(reached, 'Tab reaches Add files');
  const choosing = page.waitForFileChooser();
  // A round trip after it: the browser has begun to catch the chooser before Enter opens it.
  await page.evaluate(() => document.activeElement.id);
  const [chooser] = await Promise.all([choosing, page.keyboard.press('Enter')]);
  await chooser.accept([join(SOURCE, 'tests/corpus/bmp/bmpsuite-2.8/g/pal8.bmp')]);
  await waitFor('pal8.bmp in the file list', async () => (await fileList(page)).some((f) => f.name === 'pal8.bmp'));
  const tree = await page.accessibility.snapshot({ interestingOnly: true });
  const named = [];
  const walk = (node) => {
    if (node.role === 'link') named.push(node.name);
    (node.children || []).forEach(walk);
  };
  walk(tree);
  assert.ok(named.includes('Download pal8.bmp') && named.includes('Download sunset.pcx'), named.join(', '));
  assert.equal(await page.$eval('#status', (status) => status.getAttribute('role')), 'status');
  // The help's text, for a screen reader: all 25 rows.
  await page.focus('#screen');
  await typeKeys(page, 'F1');
  await waitFor('the help in the text element', () => page.$eval('#text-screen',
    (element) => element.textContent.includes('Ctrl+R = Reload current image')));
  assert.equal((await page.$eval('#text-screen', (element) => element.textContent)).split('\n').length, 25);
  await typeKeys(page, 'Escape');
  await waitFor('no text on the picture', () => page.$eval('#text-screen', (element) => element.textContent === ''));
  await page.close();
});

test('typing at a prompt: code page 437 letters and AltGr characters as the window types them', async () => {
  const page = await openEditor(browser, server.url, problems, '?sunset.pcx');
  await title(page, /sunset\.pcx/);
  await page.focus('#screen');
  await typeKeys(page, 'F4', 'E');
  // As layouts deliver them: a letter key of its own, a dead key's result,
  // AltGr (reported as Ctrl+Alt on some systems).
  const typed = [
    { key: 'ä', code: 'Quote' },
    { key: 'ö', code: 'Semicolon' },
    { key: 'Dead', code: 'BracketRight' },
    { key: 'é', code: 'KeyE' },
    { key: 'ñ', code: 'Semicolon' },
    { key: '@', code: 'KeyQ', ctrlKey: true, altKey: true, modifierAltGraph: true },
    { key: '\\', code: 'Minus', modifierAltGraph: true },
  ];
  await page.evaluate((list) => {
    for (const init of list) {
      const screen = document.getElementById('screen');
      screen.dispatchEvent(new KeyboardEvent('keydown', { bubbles: true, cancelable: true, ...init }));
      screen.dispatchEvent(new KeyboardEvent('keyup', { bubbles: true, cancelable: true, ...init }));
    }
  }, typed);
  const line = 'Enter filename: äöéñ@\\';
  await waitFor('the name typed', () => page.$eval('#text-screen', (element, want) =>
    element.textContent.split('\n').some((row) => row.trimEnd() === want), line));
  // The headless host typing the same text shows the same line.
  const dump = headlessDump({ mode13: MODE13, source: SOURCE, folder: join(work, `run${++runs}`),
                              script: 'F4 wait 1 E wait 1 "äöéñ@\\\\" wait 100', args: ['sunset.pcx'] });
  assert.equal(readFileSync(join(dump, 'transcript.txt'), 'utf8').trimEnd().split('\n').pop(), line);
  await page.close();
});

test('the pages reported no errors', () => {
  assert.deepEqual(problems, []);
});
