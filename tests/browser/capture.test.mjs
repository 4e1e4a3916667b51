// The page's capture buttons in headless Chromium: Screenshot gives the exact
// PNG, Record a GIF and WAV of what was shown until it is pressed again, all
// in the files panel with Download links; read back with Pillow against the
// headless host after the same keys. Exits with 77 only when Chromium cannot start.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import {
  SOURCE, WEB_BUILD, MODE13, startSuite, sleep,
} from './harness.mjs';

const PYTHON = existsSync('/usr/bin/python3') ? '/usr/bin/python3' : 'python3';
const CHECK = join(SOURCE, 'tests/e2e/capture_check.py');

const suite = await startSuite('browser-capture');
const { work, browser, server } = suite;

const page = await browser.newPage();
const problems = [];
page.on('pageerror', (error) => problems.push(error.message));
const downloads = join(work, 'downloads');
mkdirSync(downloads);
const cdp = await browser.target().createCDPSession();
await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });

let runs = 0;
function headless(script) {
  const folder = join(work, `headless${++runs}`);
  mkdirSync(folder, { recursive: true });
  cpSync(join(SOURCE, 'samples'), folder, { recursive: true });
  writeFileSync(join(folder, 'script.txt'), script);
  execFileSync(MODE13, ['--script', 'script.txt', '--dump', 'dump'], { cwd: folder, stdio: 'ignore' });
  return join(folder, 'dump');
}

async function waitFor(what, condition, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await condition()) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

async function written(name) {
  return page.$$eval('#file-list li', (items, wanted) => items.some((item) =>
    item.querySelector('.name').textContent === wanted && !!item.querySelector('.new')), name);
}

async function download(name) {
  await waitFor(`${name} in the file list marked as written`, () => written(name));
  await page.click(`a.download[data-name="${name}"]`);
  const path = join(downloads, name);
  await waitFor(`the download of ${name}`, async () => existsSync(path) && readFileSync(path).length > 0);
  await sleep(300);
  return path;
}

async function keys(...list) {
  for (const key of list) {
    await page.keyboard.press(key);
    await sleep(250);
  }
}

await page.goto(server.url);
await waitFor('the main loop', () => page.evaluate(() => Module.mode13Web?.shown?.width === 320), 60000);

test('Screenshot writes the exact screen into the files panel', async () => {
  await keys('F3');
  await page.keyboard.type('plasma.bmp', { delay: 40 });
  await keys('Enter', '4');
  await sleep(500);
  await page.click('#screenshot');
  const path = await download('mode13-0001.png');
  const dump = headless('F3 wait 1 "plasma.bmp" Enter wait 100 4 wait 100');
  execFileSync(PYTHON, [CHECK, 'shot', path, dump], { stdio: 'inherit' });
});

test('Record, keys, Record again: the GIF ends on the screen shown, the WAV beside it', async () => {
  await page.click('#record');
  await waitFor('the button to offer a stop', () =>
    page.$eval('#record', (button) => button.textContent === 'Stop recording'));
  assert.match(await page.title(), /● REC 0:0\d$/);
  // The first frame stays only if it is shown for longer than the recording
  // merges frames over: a page that answers the key at once would replace it.
  await sleep(300);
  await keys('2');
  await sleep(300);
  await keys('1');
  await sleep(300);
  await page.click('#record');
  await waitFor('the button back', () => page.$eval('#record', (button) => button.textContent === 'Record'));
  const gif = await download('mode13-0002.gif');
  const wav = await download('mode13-0002.wav');
  const frames = join(work, 'frames');
  mkdirSync(frames);
  execFileSync(PYTHON, [CHECK, 'frames', gif, frames], { stdio: 'inherit' });
  const dumps = [headless('F3 wait 1 "plasma.bmp" Enter wait 100 4 wait 100'),
                 headless('F3 wait 1 "plasma.bmp" Enter wait 100 1 wait 100')];
  execFileSync(PYTHON, ['-c', `
import sys
from PIL import Image
frames, first, last = sys.argv[1:4]
lines = open(f"{frames}/frames.txt").read().split("\\n")
assert lines[0] == "size 320 200 aspect 38 loop 0", lines[0]
count = sum(1 for l in lines if l.startswith("frame"))
assert count >= 3, count
def dumped(d):
    vram, dac = open(f"{d}/vram.bin", "rb").read(), open(f"{d}/dac.bin", "rb").read()
    rgb = [((v & 63) << 2) | ((v & 63) >> 4) for v in dac]
    return bytes(c for p in vram for c in rgb[p * 3:p * 3 + 3])
frame = lambda n: Image.open(f"{frames}/frame{n:04d}.png").convert("RGB").tobytes()
assert frame(0) == dumped(first), "first frame"
assert frame(count - 1) == dumped(last), "last frame"
`, frames, ...dumps], { stdio: 'inherit' });
  const header = readFileSync(wav).subarray(0, 12).toString('latin1');
  assert.equal(header.substring(0, 4) + header.substring(8), 'RIFFWAVE');
});

test('the page reported no errors', () => {
  assert.deepEqual(problems, []);
});
