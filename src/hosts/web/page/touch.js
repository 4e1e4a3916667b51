// The page without a keyboard: an on-screen key row (shown on touch screens
// until a keyboard is used, or with the Keys button) and touches on the
// display as the mouse: a tap is the left button, a long press the right, a
// tap with two fingers the middle one.
'use strict';

var LONG_PRESS_MS = 500;
var TAP_SLOP_PX = 12;  // a finger moving less than this still taps

// [label, code, character, ctrl, name]: the keys the editor's commands and
// prompts use. The groups of ten are two rows of five on a phone (`grid`),
// instead of a row of nine and one key alone.
var KEY_ROWS = [
  {grid: true, keys: [
    ['F1', 'F1'], ['F3', 'F3'], ['F4', 'F4'], ['Esc', 'Escape'], ['Enter', 'Enter'],
    ['⌫', 'Backspace', '', false, 'Backspace'], ['←', 'ArrowLeft', '', false, 'Left'],
    ['↑', 'ArrowUp', '', false, 'Up'], ['↓', 'ArrowDown', '', false, 'Down'],
    ['→', 'ArrowRight', '', false, 'Right']]},
  {grid: true, keys: '0123456789'.split('').map(function(d) { return [d, 'Digit' + d, d]; })},
  {grid: false, keys: 'SBGXYPCVUZDHERN'.split('')
      .map(function(c) { return [c, 'Key' + c, c.toLowerCase()]; })
      .concat([['Ctrl+B', 'KeyB', 'b', true], ['Ctrl+R', 'KeyR', 'r', true]])},
];

function web() { return Module.mode13Web; }

function buildKeyRow() {
  var row = document.getElementById('keys');
  KEY_ROWS.forEach(function(keyRow) {
    var group = document.createElement('div');
    group.className = keyRow.grid ? 'key-group key-grid' : 'key-group';
    keyRow.keys.forEach(function(key) {
      var button = document.createElement('button');
      button.type = 'button';
      button.textContent = key[0];
      button.dataset.code = key[1];
      if (key[4]) button.setAttribute('aria-label', key[4]);
      if (key[3]) button.setAttribute('aria-label', key[0]);
      button.addEventListener('click', function() {
        if (web()) web().pressKey(key[1], key[2] || '', false, !!key[3]);
      });
      group.appendChild(button);
    });
    row.appendChild(group);
  });
  // A name typed in the field goes to the editor a character at a time.
  var text = document.getElementById('key-text');
  var typeText = function() {
    Array.from(text.value).forEach(function(c) { if (web()) web().pressKey('', c, false, false); });
    text.value = '';
  };
  document.getElementById('key-type').addEventListener('click', typeText);
  text.addEventListener('keydown', function(event) {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    typeText();
    if (web()) web().pressKey('Enter', '', false, false);
  });
}

function showKeyRow(shown) {
  document.body.classList.toggle('touch-keys', shown);
  document.getElementById('show-keys').setAttribute('aria-pressed', String(shown));
}

function listenToTouches(canvas) {
  var touch = null;
  var point = function(t) { return {x: t.clientX, y: t.clientY}; };
  canvas.addEventListener('touchstart', function(event) {
    event.preventDefault();
    canvas.focus();
    if (!web()) return;
    if (touch && event.touches.length >= 2) {
      touch.fingers = 2;
      clearTimeout(touch.timer);
      return;
    }
    var at = point(event.changedTouches[0]);
    touch = {start: at, at: at, fingers: 1, moved: false, long: false, timer: null};
    web().pointAt(at.x, at.y);
    touch.timer = setTimeout(function() {
      touch.long = true;
      web().pointAt(touch.at.x, touch.at.y, 2);
    }, LONG_PRESS_MS);
  }, {passive: false});
  canvas.addEventListener('touchmove', function(event) {
    event.preventDefault();
    if (!touch || touch.fingers > 1) return;
    touch.at = point(event.changedTouches[0]);
    if (Math.hypot(touch.at.x - touch.start.x, touch.at.y - touch.start.y) > TAP_SLOP_PX) {
      touch.moved = true;
      clearTimeout(touch.timer);
    }
    web().pointAt(touch.at.x, touch.at.y);
  }, {passive: false});
  var end = function(event) {
    event.preventDefault();
    if (!touch || event.touches.length > 0) return;
    clearTimeout(touch.timer);
    if (touch.fingers > 1) {
      web().pointAt(touch.start.x, touch.start.y, 1);
    } else if (!touch.long && !touch.moved) {
      web().pointAt(touch.at.x, touch.at.y, 0);
    }
    touch = null;
  };
  canvas.addEventListener('touchend', end, {passive: false});
  canvas.addEventListener('touchcancel', function() {
    if (touch) clearTimeout(touch.timer);
    touch = null;
  });
}

function setUpTouch() {
  buildKeyRow();
  listenToTouches(document.getElementById('screen'));
  var touchScreen = navigator.maxTouchPoints > 0 || window.matchMedia('(pointer: coarse)').matches;
  showKeyRow(touchScreen);
  document.getElementById('show-keys').addEventListener('click', function() {
    showKeyRow(!document.body.classList.contains('touch-keys'));
  });
  // A key pressed on a keyboard shows there is one: the row goes.
  window.addEventListener('keydown', function(event) {
    if (!event.isTrusted || document.getElementById('keys').contains(event.target)) return;
    if (event.key !== 'Unidentified' && event.key !== 'Process') showKeyRow(false);
  }, true);
}

setUpTouch();
