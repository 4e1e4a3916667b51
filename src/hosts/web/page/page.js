// The page around the editor: its file system (kept in IndexedDB), the file
// list with downloads, the file picker and drag-and-drop, and the start.
'use strict';

var FILES = '/files';
var SEEDED = 'mode13.samples-copied';

var page = {
  written: {},       // files the editor wrote, by name
  converted: {},     // BMPs converted from other pictures, by name
  refused: {},       // why a picture could not be converted, by name
  syncing: false,
  syncAgain: false,
  listTimer: null,
  ended: false,
};

function fs() { return Module.FS; }

function fileNames() {
  return fs().readdir(FILES).filter(function(name) {
    return name !== '.' && name !== '..' && fs().isFile(fs().stat(FILES + '/' + name).mode);
  }).sort(function(a, b) { return a.localeCompare(b); });
}

// Writes the file system to IndexedDB, one write at a time.
function saveFiles() {
  if (page.syncing) { page.syncAgain = true; return; }
  page.syncing = true;
  fs().syncfs(false, function(error) {
    page.syncing = false;
    if (error) console.warn('mode13: the files could not be kept:', error);
    if (page.syncAgain) { page.syncAgain = false; saveFiles(); }
  });
}

// Where the browser keeps nothing (storage turned off), the page still works
// on files that last until it is closed.
function remembered(key) {
  try {
    return window.localStorage.getItem(key);
  } catch (e) {
    return null;
  }
}

function remember(key, value) {
  try {
    window.localStorage.setItem(key, value);
  } catch (e) {
    // not kept
  }
}

function copySamples() {
  fs().readdir('/samples').forEach(function(name) {
    if (name === '.' || name === '..') return;
    fs().writeFile(FILES + '/' + name, fs().readFile('/samples/' + name));
  });
  remember(SEEDED, '1');
}

function download(name) {
  var bytes = fs().readFile(FILES + '/' + name);
  var url = URL.createObjectURL(new Blob([bytes], {type: 'application/octet-stream'}));
  var link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
}

function showFiles() {
  page.listTimer = null;
  var list = document.getElementById('file-list');
  list.textContent = '';
  fileNames().forEach(function(name) {
    var item = document.createElement('li');
    var label = document.createElement('span');
    label.className = 'name';
    label.textContent = name;
    label.title = name;
    item.appendChild(label);
    if (page.written[name]) {
      var mark = document.createElement('span');
      mark.className = 'new';
      mark.textContent = page.converted[name] ? 'converted' : 'new';
      item.appendChild(mark);
    }
    if (page.refused[name]) {
      var note = document.createElement('span');
      note.className = 'refused';
      note.textContent = page.refused[name];
      note.title = page.refused[name];
      item.appendChild(note);
    }
    var size = document.createElement('span');
    size.className = 'size';
    size.textContent = fs().stat(FILES + '/' + name).size + ' B';
    item.appendChild(size);
    var link = document.createElement('a');
    link.href = '#';
    link.textContent = 'Download';
    link.className = 'download';
    link.dataset.name = name;
    link.addEventListener('click', function(event) {
      event.preventDefault();
      download(name);
      giveKeysBack();
    });
    item.appendChild(link);
    list.appendChild(item);
  });
}

// The list is redrawn once the program gives the page a turn.
function filesChanged() {
  if (page.listTimer === null) page.listTimer = setTimeout(showFiles, 0);
  saveFiles();
}

// A name the file system can hold: no folders, nothing hidden.
function safeName(name) {
  var cleaned = String(name).replace(/[\/\\\u0000]/g, '_').replace(/^\.+/, '');
  return cleaned || 'file';
}

// The page's dither control chooses the import's dither; the words
// "--dither=MODE" of the address set it at the start.
function ditherMode() {
  return document.getElementById('dither').value;
}

function setDitherFromAddress() {
  var word = argumentsFromAddress().filter(function(w) { return w.indexOf('--dither=') === 0; })[0];
  var control = document.getElementById('dither');
  var mode = word ? word.substring(9) : '';
  if (Array.prototype.some.call(control.options, function(o) { return o.value === mode; })) {
    control.value = mode;
  }
}

// A string in the program's memory, from _malloc; the caller frees it.
function programString(text) {
  var bytes = new TextEncoder().encode(text);
  var at = Module._malloc(bytes.length + 1);
  Module.HEAPU8.set(bytes, at);
  Module.HEAPU8[at + bytes.length] = 0;
  return at;
}

// A picture F3's readers do not take (PNG, JPEG, ...) is converted to a BMP
// beside it; returns the name to load, the converted one if there is one.
// The export is called directly: ccall would answer only once the sleeping
// program wakes, with a promise.
function importFile(name) {
  if (!Module._mode13_import || !Module.HEAPU8) return name;
  var size = 512, message = Module._malloc(size);
  var strings = [programString(name), programString(ditherMode())];
  var result = Module._mode13_import(strings[0], strings[1], message, size);
  var text = Module.UTF8ToString(message);
  [message].concat(strings).forEach(function(at) { Module._free(at); });
  if (result > 0) page.written[text] = page.converted[text] = true;
  if (result < 0) {
    page.refused[name] = text;  // it names the file
    setStatus(text);
  }
  return result > 0 ? text : name;
}

// Puts the files into the file system; returns the name of the first one.
function addFiles(files) {
  var first = null;
  var pending = Array.prototype.map.call(files, function(file) {
    return file.arrayBuffer().then(function(buffer) {
      var name = safeName(file.name);
      fs().writeFile(FILES + '/' + name, new Uint8Array(buffer));
      delete page.written[name];
      delete page.converted[name];
      delete page.refused[name];
      name = importFile(name);
      if (first === null) first = name;
    });
  });
  return Promise.all(pending).then(function() {
    filesChanged();
    return first;
  });
}

function clearFiles() {
  if (!window.confirm('Remove every file kept here and bring back the sample pictures?')) return;
  fileNames().forEach(function(name) { fs().unlink(FILES + '/' + name); });
  page.written = {};
  page.converted = {};
  page.refused = {};
  copySamples();
  filesChanged();
}

// Every file the editor closes after writing is marked and kept.
function watchWrites() {
  var close = fs().close;
  fs().close = function(stream) {
    var path = stream.path || '';
    var writing = (stream.flags & 3) !== 0;
    var result = close.apply(this, arguments);
    if (writing && path.indexOf(FILES + '/') === 0) {
      page.written[path.substring(FILES.length + 1)] = true;
      filesChanged();
    }
    return result;
  };
}

// The page's controls hand the keyboard back to the editor once used.
function giveKeysBack() {
  document.getElementById('screen').focus();
}

function setStatus(text) {
  document.getElementById('status').textContent = text;
}

function listenToPage() {
  setDitherFromAddress();
  document.getElementById('dither').addEventListener('change', giveKeysBack);
  document.getElementById('file-picker').addEventListener('change', function(event) {
    addFiles(event.target.files).then(function() { event.target.value = ''; });
    giveKeysBack();
  });
  document.getElementById('clear-files').addEventListener('click', function() {
    clearFiles();
    giveKeysBack();
  });
  // Captures of the display: an exact PNG, or a GIF and WAV of everything
  // shown until Record is pressed again. They land in the files panel.
  [['screenshot', 1], ['record', 2]].forEach(function(button) {
    document.getElementById(button[0]).addEventListener('click', function() {
      if (Module.mode13Web) Module.mode13Web.capture(button[1]);
      giveKeysBack();
    });
  });
  var display = document.getElementById('display');
  document.addEventListener('dragover', function(event) {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function(event) {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    // A picture dropped onto the display is loaded too, as in the window.
    var onDisplay = display.contains(event.target);
    addFiles(event.dataTransfer.files).then(function(first) {
      if (onDisplay && first && Module.mode13Web) Module.mode13Web.dropped(first);
      giveKeysBack();
    });
  });
}

// The words of the address's query are the program's arguments:
// index.html?/Q&--square-pixels
function argumentsFromAddress() {
  var query = window.location.search.substring(1);
  if (!query) return [];
  return query.split('&').map(decodeURIComponent).filter(function(word) { return word; });
}

var Module = {
  canvas: document.getElementById('screen'),
  arguments: argumentsFromAddress(),
  preRun: [function() {
    var FS = Module.FS;
    FS.mkdir(FILES);
    FS.mount(Module.IDBFS || IDBFS, {}, FILES);
    Module.addRunDependency('mode13-files');
    FS.syncfs(true, function(error) {
      if (error) console.warn('mode13: no kept files:', error);
      if (!remembered(SEEDED) || fileNames().length === 0) copySamples();
      watchWrites();
      listenToPage();
      filesChanged();
      Module.removeRunDependency('mode13-files');
    });
  }],
  onRuntimeInitialized: function() {
    setStatus('');
    giveKeysBack();
  },
  onRecording: function(recording) {
    var button = document.getElementById('record');
    button.textContent = recording ? 'Stop recording' : 'Record';
    button.setAttribute('aria-pressed', recording ? 'true' : 'false');
  },
  onEnded: function(status, text) {
    page.ended = true;
    setStatus('mode13 has ended' + (status ? ' (status ' + status + ')' : '') +
              '. Reload the page to start it again.');
  },
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
};
