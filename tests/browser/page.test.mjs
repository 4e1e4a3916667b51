// The editor's page in headless Chromium, key by key as a user would, against
// the headless host doing the same keys: the same screens and the same saved
// bytes. Needs the page built (make web) and the native binary as $MODE13.
// Exits with 77 (skipped) only when Chromium cannot start.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import {
  SOURCE, WEB_BUILD, MODE13, startSuite, displayImage, decodePng, displayDifference,
  waitForDisplay, sleep, cpuSeconds, screenPointOf, picturePlace, headlessDump, dropFiles, typeKeys,
} from './harness.mjs';

const IDLE_SECONDS = Number(process.env.MODE13_IDLE_SECONDS || 10);
const PICKED = join(SOURCE, 'tests/corpus/bmp/bmpsuite-2.8/g/pal8.bmp');

const suite = await startSuite('browser');
const { work, browser, server } = suite;

const page = await browser.newPage();
const printed = [];
const problems = [];
page.on('console', (message) => printed.push(message.text()));
page.on('pageerror', (error) => problems.push(error.message));
page.on('dialog', (dialog) => dialog.accept());
const downloads = join(work, 'downloads');
mkdirSync(downloads);
const browserSession = await browser.target().createCDPSession();
await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

// The headless host after the same keys, in a folder with the sample pictures:
// its dump folder.
let runs = 0;
function headless(script, files = []) {
  return headlessDump({ mode13: MODE13, source: SOURCE, folder: join(work, `run${++runs}`), script, files });
}

let shots = 0;
const shown = (expected, what, timeout) =>
  waitForDisplay(page, expected, what, { timeout, shot: join(work, `failed${++shots}.png`) });

// The keys of the session so far, in the headless host's script language,
// and the files added to the page so far.
const session = [];
const sessionFiles = [];

// The headless host's screen after the session's keys and then `script`,
// with `files` added.
async function expectedScreen(script, files = []) {
  session.push(script);
  sessionFiles.push(...files);
  const dump = headless(session.join(' '), sessionFiles);
  return { dump, screen: await decodePng(page, readFileSync(join(dump, 'screen.png'))) };
}

// Types keys into the page, as a person would.
const keys = (...list) => typeKeys(page, ...list);

async function fileList() {
  return page.$$eval('#file-list li', (items) => items.map((item) => ({
    name: item.querySelector('.name').textContent,
    written: !!item.querySelector('.new'),
    mark: item.querySelector('.new')?.textContent || '',
    refused: item.querySelector('.refused')?.textContent || '',
  })));
}

async function waitFor(what, condition, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await condition()) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

// The share of one core that the page's renderer used over `seconds`, and
// the main thread's busy time from the browser's own count.
async function idleShare(seconds) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const taskTime = async () => (await cdp.send('Performance.getMetrics')).metrics
      .find((metric) => metric.name === 'TaskDuration').value;
  const pid = browser.process().pid;
  const cpu0 = await cpuSeconds(pid, 'renderer');
  const task0 = await taskTime();
  const t0 = Date.now();
  await sleep(seconds * 1000);
  const wall = (Date.now() - t0) / 1000;
  const cpu = ((await cpuSeconds(pid, 'renderer')) - cpu0) / wall * 100;
  const task = ((await taskTime()) - task0) / wall * 100;
  await cdp.detach();
  return { cpu, task };
}

const SAMPLE = 'plasma.bmp';
const screenPoint = (x, y) => screenPointOf(page, x, y);

await page.goto(server.url);

test('the start-up lines, then the main loop on a black screen', async () => {
  const { screen } = await expectedScreen('');
  await shown(screen, 'the start-up screen', 60000);
  for (const line of ['VGA card...............OK', 'Mouse..................OK  (3 buttons)',
                      'Press F1 for help', 'Testing computer speed...']) {
    assert.ok(printed.includes(line), `the console shows "${line}"`);
  }
  const names = (await fileList()).map((file) => file.name);
  for (const sample of readdirSync(join(SOURCE, 'samples'))) {
    assert.ok(names.includes(sample), `the sample ${sample} is in the file list`);
  }
});

test('an idle editor costs next to no CPU', async () => {
  await sleep(1000);
  const share = await idleShare(IDLE_SECONDS);
  console.log(`idle in the main loop over ${IDLE_SECONDS} s: renderer ${share.cpu.toFixed(2)} % ` +
              `of a core, main-thread tasks ${share.task.toFixed(2)} %`);
  // CPU time, not wall time: a busy machine does not inflate it. A page that
  // polled instead of waiting would use a whole core; the figure itself (the
  // goal is below 1 %) is the printed measurement, not a pass mark.
  assert.ok(share.cpu < 20, `renderer CPU ${share.cpu.toFixed(2)} %: the idle page polls`);
});

test('F1 shows the key summary as the window does', async () => {
  const { screen } = await expectedScreen('F1 wait 100');
  await keys('F1');
  await shown(screen, 'the help summary');
  const share = await idleShare(IDLE_SECONDS);
  console.log(`idle in the help over ${IDLE_SECONDS} s: renderer ${share.cpu.toFixed(2)} % ` +
              `of a core, main-thread tasks ${share.task.toFixed(2)} %`);
  await keys('Escape');
  session.push('Esc wait 100');
});

test('the display keeps the 4:3 shape, black bars around it, sharp pixels', async () => {
  await keys('F3', { text: SAMPLE }, 'Enter');
  const { screen } = await expectedScreen(`F3 wait 1 "${SAMPLE}" Enter wait 100`);
  await shown(screen, `${SAMPLE} loaded with F3`);
  // What the user sees: the display's area of the page as the browser composed
  // it, less the capture buttons over its corner.
  const box = await page.evaluate(() => {
    document.querySelector('.capture').style.visibility = 'hidden';
    const canvas = document.getElementById('screen');
    const rect = canvas.getBoundingClientRect();
    return { x: rect.left, y: rect.top, width: canvas.width, height: canvas.height,
             ratio: window.devicePixelRatio };
  });
  assert.equal(box.ratio, 1, 'canvas pixels are the screenshot\'s');
  const shot = await page.screenshot({ clip: { x: box.x, y: box.y, width: box.width, height: box.height } });
  const decoded = await decodePng(page, shot);
  const view = { width: decoded.width, height: decoded.height,
                 rgba: Buffer.from(decoded.rgba, 'base64') };
  await page.evaluate(() => { document.querySelector('.capture').style.visibility = ''; });
  assert.deepEqual([view.width, view.height], [box.width, box.height]);
  const { x0, y0, w, h } = picturePlace(view.width, view.height);
  const at = (x, y) => [...view.rgba.subarray((y * view.width + x) * 4, (y * view.width + x) * 4 + 3)];
  const native = Buffer.from(screen.rgba, 'base64');
  let black = 0;
  let outside = 0;
  for (let y = 0; y < view.height; y += 2) {
    for (let x = 0; x < view.width; x += 2) {
      if (x >= x0 && x < x0 + w && y >= y0 && y < y0 + h) continue;
      ++outside;
      if (at(x, y).every((v) => v === 0)) ++black;
    }
  }
  // Sharp pixels: each screen pixel's colour reaches to within a canvas pixel
  // and a half of its edges (a plain smooth scaling blurs it across them).
  let near = 0;
  let inside = 0;
  const cellW = w / 320;
  const cellH = h / 200;
  for (let sy = 1; sy < 199; sy += 3) {
    for (let sx = 1; sx < 319; sx += 3) {
      const i = (sy * 320 + sx) * 4;
      for (const [fx, fy] of [[0.5, 0.5], [0, 0], [1, 0], [0, 1], [1, 1]]) {
        const px = Math.round(x0 + sx * cellW + 1.5 + fx * (cellW - 3) - 0.5);
        const py = Math.round(y0 + sy * cellH + 1.5 + fy * (cellH - 3) - 0.5);
        const [r, g, b] = at(px, py);
        ++inside;
        if (Math.abs(r - native[i]) + Math.abs(g - native[i + 1]) + Math.abs(b - native[i + 2]) <= 12) ++near;
      }
    }
  }
  console.log(`canvas ${view.width} x ${view.height}, picture ${w} x ${h} at (${x0}, ${y0}); ` +
              `${(100 * near / inside).toFixed(1)} % of the points near the pixels' edges are sharp`);
  assert.ok(w > 0 && h > 0 && Math.abs(w / h - 4 / 3) < 0.01, `picture ${w} x ${h}`);
  assert.equal(black, outside, 'the bars are black');
  assert.ok(cellW >= 3 && cellH >= 3, 'the canvas is large enough to see sharpness');
  assert.ok(near / inside > 0.97, `${(100 * near / inside).toFixed(1)} % of the points are sharp`);
});

test('a palette, a scramble and F4: the downloaded BMP is the headless host\'s', async () => {
  const script = '2 wait 100 S e "4" Enter "2" Enter wait 100 F4 wait 1 E "out" Enter wait 5000';
  const { dump, screen } = await expectedScreen(script);
  await keys('2');
  await keys('S', 'e', { text: '4' }, 'Enter', { text: '2' }, 'Enter');
  await sleep(1500);
  await keys('F4', 'E', { text: 'out' }, 'Enter');
  await sleep(5000);  // the message stays up to 4 seconds
  await shown(screen, 'the picture after the save');
  await download('out.BMP');
  const saved = join(dump, '..', 'out.BMP');
  await waitFor('the whole download',
                async () => readFileSync(join(downloads, 'out.BMP')).length === readFileSync(saved).length);
  assert.deepEqual(readFileSync(join(downloads, 'out.BMP')), readFileSync(saved));
  assert.equal(readFileSync(saved).length, 65078);
  const tones = await page.evaluate(() => Module.mode13Web.tones.slice(-2));
  assert.deepEqual(tones.map((tone) => tone[0]), [1000, 1600], 'the tones of the save');
  // 0.3 ticks, in 1/32 ticks as the speaker's timer counts them.
  for (const tone of tones) assert.ok(Math.abs(tone[1] - 10 / 32 * 0.054925493) < 1e-9, `${tone[1]} s`);
  // The audio device ran through them: its clock passed their end.
  const audio = await page.evaluate(() => ({
    time: Module.mode13Web.audio.currentTime, end: Module.mode13Web.audioEnd }));
  assert.ok(audio.time >= audio.end, `sound played to ${audio.time} s of ${audio.end} s`);
});

test('a picture added with the file picker loads with F3', async () => {
  const picker = await page.$('#file-picker');
  await picker.uploadFile(PICKED);
  await waitFor('pal8.bmp in the file list', async () => (await fileList()).some((f) => f.name === 'pal8.bmp'));
  const { screen } = await expectedScreen('F3 wait 1 y wait 1 "pal8.bmp" Enter wait 100', [PICKED]);
  await keys('F3', 'y', { text: 'pal8.bmp' }, 'Enter');
  await shown(screen, 'pal8.bmp loaded with F3');
  // The page's title says what is on show, as the window's title does.
  await waitFor('the title', async () => /^mode13 — pal8\.bmp — palette \d+$/.test(await page.title()));
});

async function download(name) {
  await waitFor(`${name} in the file list marked as written`,
                async () => (await fileList()).some((f) => f.name === name && f.written));
  await page.click(`a.download[data-name="${name}"]`);
  const path = join(downloads, name);
  await waitFor(`the download of ${name}`, async () => existsSync(path));
  return path;
}

test('a rectangle placed with the mouse saves the headless host\'s bytes', async () => {
  const script = 'F4 wait 1 R "part" Enter wait 100 mouse 10 20 press left wait 20 release left ' +
                 'wait 20 mouse 40 35 press right wait 20 release right wait 20 Enter wait 5000';
  const { dump, screen } = await expectedScreen(script);
  await keys('F4', 'R', { text: 'part' }, 'Enter');
  // A held click, and a tap whose release comes before the editor looks.
  for (const [x, y, button, held] of [[10, 20, 'left', true], [40, 35, 'right', false]]) {
    const [px, py] = await screenPoint(x, y);
    await page.mouse.move(px, py);
    await sleep(100);
    await page.mouse.down({ button });
    if (held) await sleep(100);
    await page.mouse.up({ button });
    await sleep(200);
  }
  await keys('Enter');
  await sleep(5000);  // the message stays up to 4 seconds
  await shown(screen, 'the picture after saving the rectangle');
  const saved = readFileSync(join(dump, '..', 'part.BMP'));
  assert.equal(saved.length, 1078 + 32 * 16, 'a 31 x 16 rectangle');
  const path = await download('part.BMP');
  await waitFor('the whole download', async () => readFileSync(path).length === saved.length);
  assert.deepEqual(readFileSync(path), saved);
});

test('a computing editor shows its progress and the page stays responsive', async () => {
  // Smart blur of the whole screen: the progress bar grows row by row.
  await keys('F3', 'y', { text: SAMPLE }, 'Enter');
  await sleep(1000);
  await keys('Control+B');
  await sleep(500);
  const frames = () => page.evaluate(() => Module.mode13Web.frames);
  const before = await frames();
  const start = Date.now();
  await page.keyboard.press('Enter');
  // The page answers while the editor computes.
  let slowest = 0;
  let last = before;
  let lastChange = Date.now();
  while (Date.now() - lastChange < 1000 && Date.now() - start < 60000) {
    const t0 = Date.now();
    const now = await frames();
    slowest = Math.max(slowest, Date.now() - t0);
    if (now !== last) {
      last = now;
      lastChange = Date.now();
    }
    await sleep(5);
  }
  const took = (lastChange - start) / 1000;
  console.log(`smart blur of the whole screen: about ${took.toFixed(2)} s, ${last - before} frames ` +
              `presented; the page answered within ${slowest} ms`);
  // Frames at about 60 a second while the progress bar grows (at least half
  // of them; a blur shorter than two frames has only its result to show).
  assert.ok(last - before >= Math.min(5, Math.floor(took * 30)), `${last - before} frames while blurring`);
  assert.ok(slowest < 1000, `the page took ${slowest} ms to answer`);
  // The headless host's virtual clock runs a millisecond a pixel.
  session.push(`F3 wait 1 y wait 1 "${SAMPLE}" Enter wait 1000 Ctrl+B wait 700 Enter wait 200000`);
});

// When the display changed over the next `ms` milliseconds, looked at every
// 20 ms in the page itself: the moments (ms from the start) of each change.
function displayChanges(ms) {
  return page.evaluate((duration) => new Promise((resolve) => {
    const changes = [];
    let last = null;
    const start = performance.now();
    const look = setInterval(() => {
      const native = Module.mode13Web.native;
      const data = native.getContext('2d').getImageData(0, 0, native.width, native.height).data;
      let hash = 0;
      for (let i = 0; i < data.length; i += 4) hash = (hash * 31 + data[i] + data[i + 1] * 7 + data[i + 2] * 13) | 0;
      const now = performance.now() - start;
      if (hash !== last) {
        if (last !== null) changes.push(now);
        last = hash;
      }
      if (now >= duration) {
        clearInterval(look);
        resolve(changes);
      }
    }, 20);
  }), ms);
}

const longestGap = (changes, ms) =>
  Math.max(...[...changes, ms].map((t, i) => t - (i ? changes[i - 1] : 0)));

test('continuous blur and a mirror reveal show their frames as they go', async () => {
  // Continuous blur: a pass with its progress bar, a pause, and again, until a key.
  await keys('G');
  const blurring = await displayChanges(3000);
  await keys('Escape');
  console.log(`continuous blur: ${blurring.length} changes of the display in 3 s, longest ` +
              `without one ${longestGap(blurring, 3000).toFixed(0)} ms`);
  assert.ok(blurring.length >= 6, `${blurring.length} changes in 3 s of continuous blur`);
  assert.ok(longestGap(blurring, 3000) < 1000, 'a second without a frame of continuous blur');
  session.push('G wait 1000 Esc wait 100');
  // The mirror's reveal effect brings the new picture on in pieces.
  await sleep(500);
  await page.keyboard.press('KeyX');
  const revealing = await displayChanges(2500);
  console.log(`mirror reveal: ${revealing.length} changes of the display`);
  assert.ok(revealing.length >= 5, `${revealing.length} changes during the mirror's reveal`);
  session.push('X wait 5000');
});

test('the keyboard\'s auto-repeat fills only an empty key buffer, as in the window', async () => {
  const tones = () => page.evaluate(() => Module.mode13Web.tones.length);
  // A palette key alone: its tones.
  const alone = await tones();
  await keys('2');
  await sleep(500);
  const perKey = (await tones()) - alone;
  assert.ok(perKey >= 1, 'a palette key beeps');
  // The same key held while a mirror's reveal keeps the editor from reading
  // keys: the first press waits in the buffer, its repeats find it full.
  const beforeMirror = await tones();
  await page.keyboard.press('KeyX');
  await waitFor('the mirror\'s tone', async () => (await tones()) >= beforeMirror + perKey);
  const before = await tones();
  // The press and its repeats at once, as a held key sends them (a page's
  // round trips could outlast the shortest reveal on a busy machine).
  await page.evaluate(() => {
    for (let i = 0; i < 11; ++i) {
      document.body.dispatchEvent(new KeyboardEvent('keydown',
          { key: '2', code: 'Digit2', repeat: i > 0, bubbles: true, cancelable: true }));
    }
    document.body.dispatchEvent(new KeyboardEvent('keyup', { key: '2', code: 'Digit2', bubbles: true }));
  });
  const frames = () => page.evaluate(() => Module.mode13Web.frames);
  let last = await frames();
  for (let still = Date.now(); Date.now() - still < 1000;) {
    await sleep(100);
    const now = await frames();
    if (now !== last) still = Date.now();
    last = now;
  }
  await sleep(500);
  assert.equal((await tones()) - before, perKey, 'the held key ran its command once');
  session.push('2 wait 500 X wait 50 2 wait 10000');
});


test('a file dropped beside the display joins the files', async () => {
  await dropFiles(page, '#files', [['dropped.pal', readFileSync(join(SOURCE, 'samples/plasma.bmp')).subarray(0, 777)]]);
  await waitFor('dropped.pal in the file list',
                async () => (await fileList()).some((f) => f.name === 'dropped.pal'));
});

test('a picture dropped onto the display loads as with F3', async () => {
  const { screen } = await expectedScreen('F3 wait 1 y wait 1 "dropped.bmp" Enter wait 100',
                                          [[PICKED, 'dropped.bmp']]);
  await dropFiles(page, '#screen', [['dropped.bmp', readFileSync(PICKED)]]);
  await sleep(500);
  await keys('y');  // the picture on show will be lost
  await shown(screen, 'the dropped picture');
  assert.ok((await fileList()).some((f) => f.name === 'dropped.bmp'));
});

test('a PNG dropped onto the display is converted beside it and loads as its BMP', async () => {
  const png = join(work, 'rose.png');
  execFileSync('convert', ['rose:', png]);
  const converted = join(work, 'rose-converted.bmp');
  execFileSync(MODE13, ['--convert', png, converted]);
  const { screen } = await expectedScreen('F3 wait 1 y wait 1 "rose.bmp" Enter wait 100',
                                          [[converted, 'rose.bmp']]);
  await dropFiles(page, '#screen', [['rose.png', readFileSync(png)]]);
  await sleep(500);
  await keys('y');  // the picture on show will be lost
  await shown(screen, 'the converted picture');
  const names = (await fileList()).map((f) => f.name);
  assert.ok(names.includes('rose.png') && names.includes('rose.bmp'), names.join(' '));
});

// The colours of a BMP's pixels, row by row, as 0xRRGGBB.
function bmpColours(bytes) {
  const offset = bytes.readUInt32LE(10), width = bytes.readInt32LE(18), height = bytes.readInt32LE(22);
  const stride = (width + 3) & ~3;
  const colours = [];
  for (let i = 0; i < width * height; i++) {
    const index = bytes[offset + Math.floor(i / width) * stride + (i % width)];
    colours.push(bytes.readUInt32LE(54 + 4 * index) & 0xffffff);
  }
  return colours;
}

const differing = (a, b) => a.filter((colour, i) => colour !== b[i]).length;

test('the dither control chooses how a dropped picture is converted', async () => {
  const png = join(work, 'wizard.png');
  execFileSync('convert', ['wizard:', png]);
  const plain = join(work, 'wizard-none.bmp'), diffused = join(work, 'wizard-diffusion.bmp');
  execFileSync(MODE13, ['--dither', 'none', '--convert', png, plain]);
  execFileSync(MODE13, ['--convert', png, diffused]);
  await page.select('#dither', 'none');
  await dropFiles(page, '#screen', [['wizard.png', readFileSync(png)]]);
  await waitFor('wizard.bmp in the file list',
                async () => (await fileList()).some((f) => f.name === 'wizard.bmp'));
  const made = join(work, 'wizard-page.bmp');
  writeFileSync(made, Buffer.from(await page.evaluate(() => Array.from(Module.FS.readFile('/files/wizard.bmp')))));
  // The native conversion without dithering, but for the few pixels whose
  // nearest colour WebAssembly's floating point may round otherwise.
  const ours = bmpColours(readFileSync(made)), none = bmpColours(readFileSync(plain));
  const apart = differing(none, bmpColours(readFileSync(diffused)));
  assert.ok(apart > ours.length / 50, `dithering changed ${apart} pixels`);
  assert.ok(differing(ours, none) < apart / 10, `${differing(ours, none)} pixels unlike --dither none`);
  const files = await fileList();
  assert.equal(files.find((f) => f.name === 'wizard.bmp')?.mark, 'converted');
  assert.equal(files.find((f) => f.name === 'wizard.png')?.mark, '');
  const { screen } = await expectedScreen('F3 wait 1 y wait 1 "wizard.bmp" Enter wait 100',
                                          [[made, 'wizard.bmp']]);
  await keys('y');  // the picture on show will be lost
  await shown(screen, 'the picture converted without dithering');
  await page.select('#dither', 'diffusion');
});

test('a picture that cannot be converted is refused beside its name, and nothing is written', async () => {
  const png = readFileSync(join(work, 'wizard.png')).subarray(0, 33);  // its header alone
  await dropFiles(page, '#files', [['cut.png', png]]);
  await waitFor('cut.png in the file list',
                async () => (await fileList()).some((f) => f.name === 'cut.png'));
  const files = await fileList();
  const refused = files.find((f) => f.name === 'cut.png').refused;
  assert.ok(refused.startsWith('cut.png: broken or unsupported PNG file'), refused);
  assert.equal(await page.$eval('#status', (status) => status.textContent), refused);
  assert.ok(!files.some((f) => f.name === 'cut.bmp'), files.map((f) => f.name).join(' '));
  assert.equal(files.filter((f) => f.refused).length, 1);
});

test('files survive a reload, and clearing brings back the samples alone', async () => {
  await sleep(1000);  // the last writes reach IndexedDB
  await page.reload();
  await waitFor('the file list', async () => (await fileList()).length > 0);
  const names = (await fileList()).map((file) => file.name);
  for (const name of ['out.BMP', 'part.BMP', 'pal8.bmp', 'dropped.pal', 'dropped.bmp', SAMPLE]) {
    assert.ok(names.includes(name), `${name} is kept`);
  }
  assert.deepEqual(readFileSync(join(downloads, 'out.BMP')).length, 65078);
  await page.click('#clear-files');
  await waitFor('the samples alone', async () => (await fileList()).length === readdirSync(join(SOURCE, 'samples')).length);
  await sleep(1000);
  await page.reload();
  await waitFor('the file list', async () => (await fileList()).length > 0);
  assert.deepEqual((await fileList()).map((file) => file.name).sort(),
                   readdirSync(join(SOURCE, 'samples')).sort());
});

test('Esc and y end the program with its banner, as in the window', async () => {
  session.length = 0;  // the page started afresh with the reload
  const { screen } = await expectedScreen('Esc wait 100 y');
  await waitFor('the main loop', () => page.evaluate(() => Module.mode13Web?.shown?.width === 320), 60000);
  await keys('Escape', 'y');
  await shown(screen, 'the banner');
  await waitFor('the page to say so', async () =>
    (await page.$eval('#status', (status) => status.textContent)).includes('has ended'));
});

test('the page reported no errors', () => {
  assert.deepEqual(problems, []);
});
