// The page side of the web host: input events queued for the program, the
// canvas it draws on, turns of the browser's event loop while the program
// waits, and the speaker's square waves through Web Audio.
mergeInto(LibraryManager.library, {
  $Mode13Web: {
    events: [],
    wake: null,
    canvas: null,
    native: null,  // the image at its own size, as the program drew it
    views: {},  // by image size: {native, stage, image, layout}
    view: null,  // the one on show
    audio: null,
    audioEnd: 0,
    restTimer: null,
    pageEnd: 0,    // the last tone's end on the page's clock, in seconds
    toneEnds: [],  // the ends of the tones still to play: [audio clock, page clock]
    tones: [],
    channel: null,
    shown: null,
    frames: 0,  // frames presented so far
    ended: false,
    unsaved: false,  // the editor holds work that leaving the page would lose

    // The picture of one image size (the graphics screen, the text screen): a
    // canvas at that size, and over the display canvas the stage, enlarged
    // from it by whole factors. Each size keeps its own, so that a switch of
    // modes shows the other instead of reallocating one.
    viewFor: function(width, height) {
      var key = width + 'x' + height;
      var view = Mode13Web.views[key];
      if (view) return view;
      var native = document.createElement('canvas');
      native.width = width;
      native.height = height;
      var stage = document.createElement('canvas');
      stage.className = 'mode13-picture';
      stage.setAttribute('aria-hidden', 'true');
      stage.hidden = true;
      Mode13Web.canvas.insertAdjacentElement('afterend', stage);
      view = {native: native, stage: stage, image: new ImageData(width, height), layout: ''};
      Mode13Web.views[key] = view;
      return view;
    },

    // Wakes a program that waits for input.
    push: function(event) {
      if (Mode13Web.events.length < 512) Mode13Web.events.push(event);
      if (Mode13Web.wake) Mode13Web.wake();
    },

    // Browsers start sound only on a user's key press or click.
    startAudio: function() {
      var AudioContextClass = window.AudioContext || window.webkitAudioContext;
      if (Mode13Web.audio || !AudioContextClass) return;
      try {
        Mode13Web.audio = new AudioContextClass();
      } catch (e) {
        Mode13Web.audio = null;
        return;
      }
      Mode13Web.restAudio();
    },

    // A running audio device costs CPU even in silence: it rests from half a
    // second after the last tone until the next.
    restAudio: function() {
      clearTimeout(Mode13Web.restTimer);
      var audio = Mode13Web.audio;
      var left = Mode13Web.audioEnd - audio.currentTime;
      Mode13Web.restTimer = setTimeout(function() {
        if (audio.currentTime >= Mode13Web.audioEnd) {
          audio.suspend();
        } else {
          Mode13Web.restAudio();
        }
      }, Math.max(left, 0) * 1000 + 500);
    },

    // Keys go to the program unless a control of the page has the focus or
    // the key is the browser's (see browserKey).
    ownsKeys: function(event) {
      var target = event.target;
      if (target && target.tagName && /^(INPUT|TEXTAREA|SELECT|BUTTON|A)$/.test(target.tagName)) {
        return false;
      }
      return !Mode13Web.browserKey(event, {
        ended: Mode13Web.ended,
        picture: !!Mode13Web.shown && Mode13Web.shown.width === 320,
        fullScreen: !!document.fullscreenElement,
      });
    },

    // The browser keeps Cmd (Meta) combinations, the keys the editor has no
    // use for (F5 reload, F11 full screen, Ctrl with plus, minus or 0 for the
    // zoom), Tab while the display shows the picture (the main screen: in
    // the text-mode prompts Tab is the editor's), and every key once the
    // program has ended. In full screen Esc leaves it, as browsers require.
    browserKey: function(event, state) {
      if (state.ended || event.metaKey) return true;
      var code = event.code || '';
      var bare = !event.ctrlKey && !event.altKey;
      if ((code === 'F5' || code === 'F11') && bare) return true;
      if (event.ctrlKey && !event.altKey &&
          /^(Equal|Minus|Digit0|NumpadAdd|NumpadSubtract|Numpad0)$/.test(code)) {
        return true;
      }
      if (code === 'Escape' && state.fullScreen) return true;
      return code === 'Tab' && bare && state.picture;
    },

    canvasPoint: function(event) {
      var canvas = Mode13Web.canvas;
      var box = canvas.getBoundingClientRect();
      var x = (event.clientX - box.left) * canvas.width / Math.max(box.width, 1);
      var y = (event.clientY - box.top) * canvas.height / Math.max(box.height, 1);
      return [Math.round(x), Math.round(y)];
    },

    fitCanvas: function() {
      var canvas = Mode13Web.canvas;
      var ratio = window.devicePixelRatio || 1;
      var width = Math.max(1, Math.round(canvas.clientWidth * ratio));
      var height = Math.max(1, Math.round(canvas.clientHeight * ratio));
      if (canvas.width === width && canvas.height === height) return;
      canvas.width = width;
      canvas.height = height;
      Mode13Web.push([4, 0, 0, 0, 0, '']);
    },

    listen: function(canvas) {
      var push = Mode13Web.push;
      window.addEventListener('keydown', function(event) {
        if (!Mode13Web.ownsKeys(event)) return;
        Mode13Web.startAudio();
        var mods = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
                   (event.getModifierState && event.getModifierState('NumLock') ? 8 : 0) |
                   (event.repeat ? 16 : 0);
        var chars = Array.from(event.key || '');
        var character = chars.length === 1 ? chars[0].codePointAt(0) : 0;
        push([1, mods, character, 0, 0, event.code || '']);
        event.preventDefault();
      });
      canvas.addEventListener('mousemove', function(event) {
        var p = Mode13Web.canvasPoint(event);
        push([2, p[0], p[1], 0, 0, '']);
      });
      canvas.addEventListener('mousedown', function(event) {
        Mode13Web.startAudio();
        canvas.focus();
        var p = Mode13Web.canvasPoint(event);
        push([2, p[0], p[1], 0, 0, '']);
        push([3, event.button, 1, 0, 0, '']);
        event.preventDefault();
      });
      window.addEventListener('mouseup', function(event) {
        push([3, event.button, 0, 0, 0, '']);
      });
      canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
      if (window.ResizeObserver) {
        new ResizeObserver(Mode13Web.fitCanvas).observe(canvas);
      } else {
        window.addEventListener('resize', Mode13Web.fitCanvas);
      }
      Mode13Web.fitCanvas();
    },

    // A key of the page's own key row: `code` names its place as a key
    // event does, `character` is its text (one character or '').
    pressKey: function(code, character, shift, ctrl) {
      Mode13Web.startAudio();
      var chars = Array.from(character || '');
      Mode13Web.push([1, (shift ? 1 : 0) | (ctrl ? 2 : 0),
                      chars.length === 1 ? chars[0].codePointAt(0) : 0, 0, 0, code]);
    },

    // The pointer at a point of the page (a touch) and, when `button` is
    // given (0 left, 1 middle, 2 right), that button clicked there.
    pointAt: function(clientX, clientY, button) {
      var p = Mode13Web.canvasPoint({clientX: clientX, clientY: clientY});
      Mode13Web.push([2, p[0], p[1], 0, 0, '']);
      if (button === undefined) return;
      Mode13Web.startAudio();
      Mode13Web.push([3, button, 1, 0, 0, '']);
      Mode13Web.push([3, button, 0, 0, 0, '']);
    },

    // A file the page put into the editor's folder after it was dropped onto
    // the display, by its name there.
    dropped: function(name) {
      Mode13Web.push([5, 0, 0, 0, 0, name]);
    },

    // The page's capture buttons: 1 a screenshot, 2 start or stop a recording.
    capture: function(kind) {
      Mode13Web.push([6, kind, 0, 0, 0, '']);
    },
  },

  mode13_web_start__deps: ['$Mode13Web'],
  mode13_web_start: function() {
    var canvas = Module['canvas'];
    if (!canvas || !canvas.getContext) return 0;
    Mode13Web.canvas = canvas;
    // The picture is a layer over the display canvas (see viewFor), which
    // only takes the input and shows black around it.
    Mode13Web.channel = new MessageChannel();
    Mode13Web.channel.port1.onmessage = function() {
      if (Mode13Web.wake) Mode13Web.wake();
    };
    Mode13Web.listen(canvas);
    Module['mode13Web'] = Mode13Web;
    return 1;
  },

  mode13_web_next_event__deps: ['$Mode13Web'],
  mode13_web_next_event: function(numbers, text, textSize) {
    var event = Mode13Web.events.shift();
    if (!event) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(numbers >> 2) + i] = event[i + 1];
    stringToUTF8(event[5], text, textSize);
    return event[0];
  },

  mode13_web_canvas_size__deps: ['$Mode13Web'],
  mode13_web_canvas_size: function(size) {
    Mode13Web.fitCanvas();
    HEAP32[size >> 2] = Mode13Web.canvas.width;
    HEAP32[(size >> 2) + 1] = Mode13Web.canvas.height;
  },

  mode13_web_show__deps: ['$Mode13Web'],
  mode13_web_show: function(rgba, width, height, x, y, w, h, x0, y0, x1, y1) {
    var canvas = Mode13Web.canvas;
    var view = Mode13Web.viewFor(width, height);
    var native = view.native;
    var stage = view.stage;
    // Whole factors with nearest sampling keep the pixels sharp; the last,
    // smooth step down to the rectangle is the compositor's: the stage is
    // shown at the rectangle's size, so the page's own thread never scales a
    // whole canvas (on a canvas without a GPU that costs milliseconds a frame).
    var fx = Math.max(1, Math.ceil(w / width));
    var fy = Math.max(1, Math.ceil(h / height));
    var layout = [x, y, w, h, canvas.width, canvas.height].join();
    if (view !== Mode13Web.view) {
      // The other mode's picture: shown whole.
      if (Mode13Web.view) Mode13Web.view.stage.hidden = true;
      stage.hidden = false;
      Mode13Web.view = view;
      Mode13Web.native = native;
      x0 = 0;
      y0 = 0;
      x1 = width;
      y1 = height;
    }
    if (layout !== view.layout) {
      // A new size of canvas: all of it, in its new place.
      view.layout = layout;
      if (stage.width !== width * fx) stage.width = width * fx;
      if (stage.height !== height * fy) stage.height = height * fy;
      // Canvas pixels to CSS pixels, as fitCanvas sized the canvas.
      var rx = canvas.clientWidth / Math.max(canvas.width, 1);
      var ry = canvas.clientHeight / Math.max(canvas.height, 1);
      stage.style.left = canvas.offsetLeft + x * rx + 'px';
      stage.style.top = canvas.offsetTop + y * ry + 'px';
      stage.style.width = w * rx + 'px';
      stage.style.height = h * ry + 'px';
      x0 = 0;
      y0 = 0;
      x1 = width;
      y1 = height;
    }
    if (x0 < x1 && y0 < y1) {
      // Only what changed is copied and enlarged: a blinking cursor costs a cell.
      var image = view.image;
      var rows = rgba + y0 * width * 4;
      image.data.set(HEAPU8.subarray(rows, rows + (y1 - y0) * width * 4), y0 * width * 4);
      native.getContext('2d').putImageData(image, 0, 0, x0, y0, x1 - x0, y1 - y0);
      var stageContext = stage.getContext('2d');
      stageContext.imageSmoothingEnabled = false;
      stageContext.drawImage(native, x0, y0, x1 - x0, y1 - y0, x0 * fx, y0 * fy, (x1 - x0) * fx,
                             (y1 - y0) * fy);
    }
    Mode13Web.shown = {width: width, height: height};
    ++Mode13Web.frames;
  },

  mode13_web_sleep__deps: ['$Mode13Web'],
  mode13_web_sleep: function(milliseconds) {
    Asyncify.handleSleep(function(wakeUp) {
      var timer = null;
      Mode13Web.wake = function() {
        Mode13Web.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      };
      // Input already waiting ends the turn as soon as the browser gives one.
      if (milliseconds > 0 && Mode13Web.events.length === 0) {
        timer = setTimeout(Mode13Web.wake, milliseconds);
      } else {
        // A message, unlike a timer, is not held back by the browser's
        // minimum delay for timers set from timers.
        Mode13Web.channel.port2.postMessage(0);
      }
    });
  },

  mode13_web_tone__deps: ['$Mode13Web'],
  mode13_web_tone: function(frequency, seconds) {
    var audio = Mode13Web.audio;
    if (!audio || audio.state === 'closed') return -1;
    if (audio.state !== 'running') audio.resume();
    var now = audio.currentTime;
    // Where the audio clock does not run (a context the browser keeps
    // suspended) the tones are timed by the page's clock, as if they played:
    // a full queue still drains at their pace.
    var pageNow = performance.now() / 1000;
    var running = audio.state === 'running';
    Mode13Web.toneEnds = Mode13Web.toneEnds.filter(function(end) {
      return running ? end[0] > now : end[1] > pageNow;
    });
    if (Mode13Web.toneEnds.length >= 32) return 0;
    var start = Math.max(now, Mode13Web.audioEnd);
    var end = start + seconds;
    Mode13Web.pageEnd = Math.max(pageNow, Mode13Web.pageEnd) + seconds;
    if (seconds > 0) {
      var oscillator = audio.createOscillator();
      var gain = audio.createGain();
      oscillator.type = 'square';
      oscillator.frequency.value = frequency;
      gain.gain.value = 0.12;
      oscillator.connect(gain);
      gain.connect(audio.destination);
      oscillator.start(start);
      oscillator.stop(end);
    }
    Mode13Web.audioEnd = end;
    Mode13Web.toneEnds.push([end, Mode13Web.pageEnd]);
    Mode13Web.restAudio();
    Mode13Web.tones.push([frequency, seconds]);
    if (Mode13Web.tones.length > 256) Mode13Web.tones.shift();
    return 1;
  },

  // The page's title says what the user works on, as the window's title does.
  mode13_web_title: function(text) {
    document.title = UTF8ToString(text);
  },

  // A recording began (1) or ended (0): the page's Record button follows.
  mode13_web_recording: function(recording) {
    if (Module['onRecording']) Module['onRecording'](recording !== 0);
  },

  mode13_web_text: function(text) {
    if (Module['onText']) Module['onText'](UTF8ToString(text));
  },

  mode13_web_unsaved__deps: ['$Mode13Web'],
  mode13_web_unsaved: function(unsaved) {
    Mode13Web.unsaved = unsaved !== 0;
  },

  mode13_web_ended__deps: ['$Mode13Web'],
  mode13_web_ended: function(status, text) {
    Mode13Web.ended = true;
    if (Module['onEnded']) Module['onEnded'](status, UTF8ToString(text));
  },
});
