// The page in headless Chromium beside the native headless binary, in one run:
//   1. idle CPU (renderer and GPU processes) in every state that waits for the
//      user, at 1280 x 800, 1920 x 1080 and 1440 x 900 with device pixel ratio
//      2; the goal is below 1 % of a core in each;
//      beside a yardstick: a bare page in the same browser that changes a
//      cell of a canvas as often as the state's marker blinks (the browser's
//      own cost of showing a change, which no page can go below);
//   2. the main thread's busy time for smart blur of the whole screen and for
//      loading a 1920 x 1200 GIF, against the native binary's time for the
//      same keys (goals: at most 3x and 2x);
//   3. the engine's share of those: the same commands through a host that
//      does nothing (engine_kernels, make bench-web builds it), natively and as
//      WebAssembly in Node.
// usage: bench/page.sh [WEB_BUILD] [MODE13_BINARY] [SECONDS] [PARTS] (needs make web and make build)
//   node bench/page_bench.mjs WEB_BUILD MODE13_BINARY [SECONDS] [PARTS]
// PARTS: idle, speed or both (the default).
import { execFileSync } from 'node:child_process';
import { cpSync, existsSync, mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { serve, launch, cpuSeconds, sleep } from '../tests/browser/harness.mjs';

const SOURCE = resolve(import.meta.dirname, '..');
const WEB_BUILD = resolve(process.argv[2] || join(SOURCE, 'build-web'));
const MODE13 = resolve(process.argv[3] || join(SOURCE, 'build/mode13'));
const SECONDS = Number(process.argv[4] || 5);
const REPEATS = 9;
const PARTS = process.argv[5] || 'idle,speed';

const work = mkdtempSync(join(tmpdir(), 'mode13-page-bench-'));
// The pictures: an animated GIF whose frames wait 2.55 s each (smaller than
// the screen: a picture that fills it ends the load), and a 1920 x 1200 one.
const frames = Math.ceil((SECONDS + 3) / 2.55);
execFileSync('convert', ['-size', '200x150', '-delay', '255',
  ...Array.from({ length: frames }, (_, i) => `xc:rgb(${(i + 1) * 40 % 256},0,0)`),
  join(work, 'delays.gif')]);
execFileSync('convert', ['rose:', '-resize', '1920x1200!', join(work, 'big.gif')]);

const server = await serve(WEB_BUILD);
const started = await launch(join(work, 'profile'));
if (started.error) {
  console.log(`the browser cannot start: ${started.error}`);
  process.exit(77);
}
const browser = started.browser;
const pid = browser.process().pid;

async function openPage(viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.goto(server.url);
  await waitFor(page, () => Module.mode13Web?.shown?.width === 320, 60000);
  const picker = await page.$('#file-picker');
  await picker.uploadFile(join(work, 'delays.gif'), join(work, 'big.gif'));
  await waitFor(page, () => [...document.querySelectorAll('#file-list .name')]
    .filter((name) => /^(delays|big)\.gif$/.test(name.textContent)).length === 2);
  // Keys go to the display, not to the file picker.
  await page.evaluate(() => document.activeElement?.blur());
  return page;
}

async function waitFor(page, condition, timeout = 20000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    if (await page.evaluate(condition)) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${condition}`);
}

async function keys(page, ...list) {
  for (const key of list) {
    if (key.startsWith('Control+')) {
      await page.keyboard.down('Control');
      await page.keyboard.press(key.slice(8));
      await page.keyboard.up('Control');
    } else if (key.length > 1 && key.startsWith('"')) {
      await page.keyboard.type(key.slice(1, -1), { delay: 40 });
    } else {
      await page.keyboard.press(key);
    }
    await sleep(250);
  }
}

// The shares of one core over SECONDS: renderer, GPU process.
async function idleShares() {
  await sleep(1000);  // the state's first drawing is not waiting
  const r0 = await cpuSeconds(pid, 'renderer');
  const g0 = await cpuSeconds(pid, 'gpu-process');
  const t0 = Date.now();
  await sleep(SECONDS * 1000);
  const wall = (Date.now() - t0) / 1000;
  const r = ((await cpuSeconds(pid, 'renderer')) - r0) / wall * 100;
  const g = ((await cpuSeconds(pid, 'gpu-process')) - g0) / wall * 100;
  return [r, g];
}

// How often the display changes in each waiting state, in ms (0: never): the
// text cursor's blink (8 of 70 frames a second), the markers' half periods in
// whole clock ticks (0.3 s, 0.5 s, 0.5 s and 0.4 s), a GIF's frame delay.
const TICK_MS = 54.925;
const CHANGES = {
  'main screen, no picture': 0,
  'help': 0,
  'file-name prompt': 8000 / 70,
  'main screen, picture': 0,
  'yes/no prompt': 8000 / 70,
  'rectangle selection': 6 * TICK_MS,
  'palette editor entry': 10 * TICK_MS,
  'colour grab': 9.5 * TICK_MS,
  'GIF frame delays': 2550,
};

// Every waiting state, reached by keys as a user would; [name, shares].
async function idleStates(page) {
  const rows = [];
  const state = async (name, ...before) => {
    await keys(page, ...before);
    rows.push([name, await idleShares()]);
  };
  await state('main screen, no picture');
  await state('help', 'F1');
  await state('file-name prompt', 'Escape', 'F3');
  await state('main screen, picture', '"sunset.pcx"', 'Enter');
  await state('yes/no prompt', 'F3');
  await state('rectangle selection', 'n', 'c');
  await state('palette editor entry', 'Escape', '6', 'p');
  await state('colour grab', 'g');
  await state('GIF frame delays', 'Escape', 'Escape', 'F3', 'y', '"delays.gif"', 'Enter');
  await sleep((frames * 2.55 - SECONDS) * 1000);  // the rest of the animation
  return rows;
}

// The yardstick: a bare page whose canvas, as large as the display's
// picture, changes one cell every `interval` ms; shares as idleShares.
async function bareShares(viewport, interval) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  await page.setContent(`<!DOCTYPE html><body style="margin:0;background:#000">
    <canvas id="c" style="width:75vw;height:100vh;display:block"></canvas><script>
    const c = document.getElementById('c');
    c.width = Math.round(c.clientWidth * devicePixelRatio);
    c.height = Math.round(c.clientHeight * devicePixelRatio);
    const g = c.getContext('2d');
    g.fillStyle = '#345';
    g.fillRect(0, 0, c.width, c.height);
    let on = false;
    if (${interval} > 0) setInterval(() => {
      on = !on;
      g.fillStyle = on ? '#fff' : '#000';
      g.fillRect(c.width / 4, c.height / 2, c.width / 80, c.height / 25);
    }, ${interval});
    </script></body>`);
  const shares = await idleShares();
  await page.close();
  return shares;
}

// The main thread's busy time of the page's tasks so far, in ms.
async function taskMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value * 1000;
}

// The busy time that pressing Enter starts, less what the same stretch costs
// in the state the command ends in (the state before it, a prompt or a
// selection that blinks, costs more than the main screen).
async function busyAfterEnter(page, cdp, stretch) {
  const t0 = await taskMs(cdp);
  await page.keyboard.press('Enter');
  await sleep(stretch);
  const t1 = await taskMs(cdp);
  await sleep(stretch);
  return (t1 - t0) - ((await taskMs(cdp)) - t1);
}

async function pageTimes(page) {
  const cdp = await page.createCDPSession();
  await cdp.send('Performance.enable');
  const blur = [];
  const gif = [];
  for (let i = 0; i < REPEATS; ++i) {
    await keys(page, 'F3', 'y', '"plasma.bmp"', 'Enter');
    await sleep(500);
    await keys(page, 'Control+b');
    blur.push(await busyAfterEnter(page, cdp, 1500));
    await keys(page, 'F3', 'y', '"big.gif"');
    gif.push(await busyAfterEnter(page, cdp, 1500));
  }
  await cdp.detach();
  return { blur: median(blur), gif: median(gif) };
}

// The native binary's wall time for a script, in ms: the median of runs.
function nativeMs(script, runs = 15) {
  const folder = join(work, `native${Math.random().toString(36).slice(2)}`);
  mkdirSync(folder);
  cpSync(join(SOURCE, 'samples'), folder, { recursive: true });
  cpSync(join(work, 'big.gif'), join(folder, 'big.gif'));
  writeFileSync(join(folder, 'script.txt'), script);
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const t0 = process.hrtime.bigint();
    execFileSync(MODE13, ['--script', 'script.txt'], { cwd: folder, stdio: 'ignore' });
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
  }
  return median(times);
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const repeat = (text, times) => Array(times).fill(text).join(' ');

// The same keys natively: each command against the same script that cancels it
// instead (the same number of polls of an empty keyboard), many times in one
// run, so that the commands' time stands well above how much a process's
// start varies (a few runs of 5 blurs, 3 ms in all, once read as 3.6 ms a blur).
const NATIVE_BLURS = 100;
const NATIVE_LOADS = 25;
function nativeTimes() {
  // As in the page, each blur is of the picture loaded afresh.
  const load = 'F3 wait 1 "plasma.bmp" Enter wait 100 ';
  const again = 'F3 wait 1 y wait 1 "plasma.bmp" Enter wait 100 Ctrl+B wait 700 ';
  const blur = nativeMs(load + repeat(again + 'Enter wait 200000', NATIVE_BLURS)) -
               nativeMs(load + repeat(again + 'Esc wait 200000', NATIVE_BLURS));
  const gif = nativeMs(load + repeat('F3 wait 1 y wait 1 "big.gif" Enter wait 100', NATIVE_LOADS)) -
              nativeMs(load + repeat('F3 wait 1 n wait 100', NATIVE_LOADS));
  return { blur: blur / NATIVE_BLURS, gif: gif / NATIVE_LOADS };
}

// engine_kernels beside the binary and in the page's build: { native, wasm },
// each { blur, gif } in ms, or null when they are not built.
function engineTimes() {
  const native = join(dirname(MODE13), 'engine_kernels');
  const wasm = join(WEB_BUILD, 'engine_kernels.js');
  if (!existsSync(native) || !existsSync(wasm)) return null;
  const args = [join(SOURCE, 'samples/plasma.bmp'), join(work, 'big.gif')];
  const run = (command, list) => JSON.parse(execFileSync(command, list, { encoding: 'utf8' }));
  // Old Emscripten loaders take Node's fetch for a browser's.
  return { native: run(native, args), wasm: run(process.execPath, ['--no-experimental-fetch', wasm, ...args]) };
}

const fmt = (v) => v.toFixed(2).padStart(6);
const configs = [
  { name: '1280 x 800', viewport: { width: 1280, height: 800, deviceScaleFactor: 1 } },
  { name: '1920 x 1080', viewport: { width: 1920, height: 1080, deviceScaleFactor: 1 } },
  { name: '1440 x 900, DPR 2', viewport: { width: 1440, height: 900, deviceScaleFactor: 2 } },
];
try {
  const table = new Map();
  let times = null;
  for (const config of configs) {
    const page = await openPage(config.viewport);
    const rows = PARTS.includes('idle') ? await idleStates(page) : [];
    // The timed loads start from a picture (F3 then asks whether to discard it).
    if (!PARTS.includes('idle')) await keys(page, 'F3', '"sunset.pcx"', 'Enter');
    if (!times && PARTS.includes('speed')) times = await pageTimes(page);
    await page.close();
    const bare = new Map();
    for (const [state, shares] of rows) {
      const interval = CHANGES[state];
      if (!bare.has(interval)) bare.set(interval, await bareShares(config.viewport, interval));
      if (!table.has(state)) table.set(state, []);
      table.get(state).push([shares, bare.get(interval)]);
    }
    if (!PARTS.includes('idle')) break;
  }
  if (table.size) printIdle(table);
  if (times) printSpeed(times, nativeTimes());
  if (PARTS.includes('speed')) printEngine(engineTimes());
} finally {
  await browser.close();
  await server.close();
}

function printIdle(table) {
  console.log(`Idle CPU of the page over ${SECONDS} s, % of one core (renderer + GPU process),` +
              ' and in brackets a bare page that changes a cell as often:');
  console.log(`| state | ${configs.map((c) => c.name).join(' | ')} |`);
  console.log(`|---|${configs.map(() => '---:').join('|')}|`);
  for (const [state, row] of table) {
    const cells = row.map(([[r, g], [br, bg]]) =>
      `${fmt(r + g)} (${(br + bg).toFixed(2)})` + (r + g < 1 ? '' : ' over 1 %'));
    console.log(`| ${state} | ${cells.join(' | ')} |`);
  }
}

function printEngine(engine) {
  if (!engine) {
    console.log('\n(engine_kernels is not built: cmake --build BUILD --target engine_kernels, for both builds)');
    return;
  }
  console.log('\nThe same commands through a host that does nothing, natively and as WebAssembly in ' +
              'Node (best of 7 rounds):');
  console.log('| command | native ms | wasm ms | ratio |');
  console.log('|---|---:|---:|---:|');
  for (const [name, key] of [['smart blur of the whole screen', 'blur'], ['1920 x 1200 GIF decode', 'gif']]) {
    console.log(`| ${name} | ${fmt(engine.native[key])} | ${fmt(engine.wasm[key])} | ` +
                `${(engine.wasm[key] / engine.native[key]).toFixed(2)}x |`);
  }
}

function printSpeed(times, native) {
  console.log('\nThe page (main-thread busy time after the key, median of ' +
              `${REPEATS}) beside the native headless binary (wall time):`);
  console.log('| command | page ms | native ms | ratio | goal |');
  console.log('|---|---:|---:|---:|---:|');
  for (const [name, key, goal] of [['smart blur of the whole screen', 'blur', 3],
                                   ['1920 x 1200 GIF load', 'gif', 2]]) {
    const ratio = times[key] / native[key];
    console.log(`| ${name} | ${fmt(times[key])} | ${fmt(native[key])} | ${ratio.toFixed(1)}x | ` +
                `<= ${goal}x${ratio <= goal ? '' : ', missed'} |`);
  }
}
