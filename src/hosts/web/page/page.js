// The page around the editor: its folder (each file kept in IndexedDB by
// FileStore), the file list with downloads, the file picker and drops, the
// warning before unsaved work is lost, and starting the program again.
'use strict';

var FILES = '/files';
var SEEDED = 'mode13.samples-copied';
var PALETTE_SIGNATURE = [0x50, 0x41, 0x4C, 0x45, 0x54, 0x54, 0x45, 0x0A, 0x1A];  // "PALETTE" LF SUB

var page = {
  store: null,
  written: {},    // files the editor wrote, by name
  converted: {},  // BMPs converted from other pictures, by name
  refused: {},    // why a picture could not be converted, by name
  quiet: false,   // the page itself writes: no "new" mark
  listTimer: null,
  ended: false,
};

function fs() { return Module.FS; }

function fileNames() {
  return fs().readdir(FILES).filter(function(name) {
    return name !== '.' && name !== '..' && fs().isFile(fs().stat(FILES + '/' + name).mode);
  }).sort(function(a, b) { return a.localeCompare(b); });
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

function keep(name) {
  page.store.put(name, fs().readFile(FILES + '/' + name), !!page.written[name]);
}

function forget(name) {
  delete page.written[name];
  page.store.remove(name);
}

// Writes a file of the page's own (added, or a sample): kept, not marked new.
function writeQuietly(name, bytes) {
  page.quiet = true;
  try {
    fs().writeFile(FILES + '/' + name, bytes);
  } finally {
    page.quiet = false;
  }
  delete page.written[name];
  keep(name);
}

function copySamples() {
  fs().readdir('/samples').forEach(function(name) {
    if (name === '.' || name === '..') return;
    writeQuietly(name, fs().readFile('/samples/' + name));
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
    link.setAttribute('aria-label', 'Download ' + name);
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


// A palette file is added, never loaded as a picture: by its name or by the
// signature it starts with.
function isPaletteFile(name, bytes) {
  if (/\.pal$/i.test(name)) return true;
  return PALETTE_SIGNATURE.every(function(b, i) { return bytes[i] === b; });
}

// Puts the files into the folder; resolves to the names of the pictures
// among them, in the order given.
function addFiles(files) {
  var pending = Array.prototype.map.call(files, function(file) {
    return file.arrayBuffer().then(function(buffer) {
      var name = safeName(file.name);
      var bytes = new Uint8Array(buffer);
      writeQuietly(name, bytes);
      delete page.converted[name];
      delete page.refused[name];
      return isPaletteFile(name, bytes) ? null : importFile(name);
    });
  });
  return Promise.all(pending).then(function(names) {
    filesChanged();
    return names.filter(Boolean);
  });
}

function clearFiles() {
  if (!window.confirm('Remove every file kept here and bring back the sample pictures?')) return;
  // Only the files this tab has: what another tab saved meanwhile stays.
  fileNames().forEach(function(name) {
    fs().unlink(FILES + '/' + name);
  });
  page.converted = {};
  page.refused = {};
  copySamples();
  filesChanged();
}

function inFolder(path) {
  return typeof path === 'string' && path.indexOf(FILES + '/') === 0 ? path.substring(FILES.length + 1) : null;
}

// Every file the editor closes after writing is marked and kept; what it
// deletes or renames is changed in the store alike.
function watchWrites() {
  var FS = fs();
  var close = FS.close;
  FS.close = function(stream) {
    var name = inFolder(stream.path || '');
    var writing = (stream.flags & 3) !== 0;
    var result = close.apply(this, arguments);
    if (writing && name !== null && !page.quiet) {
      page.written[name] = true;
      keep(name);
      filesChanged();
    }
    return result;
  };
  var unlink = FS.unlink;
  FS.unlink = function(path) {
    var result = unlink.apply(this, arguments);
    var name = inFolder(path);
    if (name !== null) {
      forget(name);
      filesChanged();
    }
    return result;
  };
  var rename = FS.rename;
  FS.rename = function(from, to) {
    var result = rename.apply(this, arguments);
    var oldName = inFolder(from);
    var newName = inFolder(to);
    if (oldName !== null) {
      var written = page.written[oldName];
      forget(oldName);
      if (written) page.written[newName] = true;
    }
    if (newName !== null) keep(newName);
    filesChanged();
    return result;
  };
}

// The files kept in this browser, into the editor's folder.
function loadKeptFiles(store) {
  page.store = store;
  return store.all().then(function(files) {
    files.forEach(function(file) {
      var name = safeName(file.name);
      fs().writeFile(FILES + '/' + name, file.bytes);
      if (file.written) page.written[name] = true;
    });
    if (!remembered(SEEDED) || files.length === 0) copySamples();
    if (!store.db) setStatusNote('This browser keeps no files for this page: download what you want to keep.');
  });
}

// The page's controls hand the keyboard back to the editor once used.
function giveKeysBack() {
  document.getElementById('screen').focus();
}

function setStatus(text) {
  document.getElementById('status').textContent = text;
}

function setStatusNote(text) {
  document.getElementById('storage-note').textContent = text;
}

function startAgain() {
  // The program starts afresh with the page; the files are in the store.
  page.store.settled().then(function() { window.location.reload(); });
}

function listenToPage() {
  setDitherFromAddress();
  document.getElementById('dither').addEventListener('change', giveKeysBack);
  var picker = document.getElementById('file-picker');
  picker.addEventListener('change', function(event) {
    addFiles(event.target.files).then(function() { event.target.value = ''; });
    giveKeysBack();
  });
  document.getElementById('add-files').addEventListener('click', function() { picker.click(); });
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
  document.getElementById('start-again').addEventListener('click', startAgain);
  document.getElementById('full-screen').addEventListener('click', function() {
    var display = document.getElementById('display');
    if (display.requestFullscreen) display.requestFullscreen().catch(function() {});
    giveKeysBack();
  });
  document.addEventListener('keydown', function(event) {
    if (page.ended && event.key === 'Enter' && !event.repeat) startAgain();
  });
  document.addEventListener('dragover', function(event) {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  document.addEventListener('dragleave', function(event) {
    if (!event.relatedTarget) document.body.classList.remove('dragging');
  });
  var display = document.getElementById('display');
  document.addEventListener('drop', function(event) {
    event.preventDefault();
    document.body.classList.remove('dragging');
    // A picture dropped onto the display is loaded too, as in the window:
    // the first picture of the drop; palette files are only added.
    var onDisplay = display.contains(event.target);
    addFiles(event.dataTransfer.files).then(function(pictures) {
      if (onDisplay && pictures.length > 0 && Module.mode13Web && !page.ended) {
        Module.mode13Web.dropped(pictures[0]);
      }
      giveKeysBack();
    });
  });
  // Leaving the page loses a picture the editor has not saved, and a file
  // still on its way into the store.
  window.addEventListener('beforeunload', function(event) {
    var unsaved = !page.ended && Module.mode13Web && Module.mode13Web.unsaved;
    if (!unsaved && !(page.store && page.store.pending > 0)) return;
    event.preventDefault();
    event.returnValue = '';
  });
}

// Offline use: the worker keeps the page's files (not where the page is a
// file of its own, which needs none).
function keepPageOffline() {
  if (!('serviceWorker' in navigator) || !/^https?:$/.test(window.location.protocol)) return;
  navigator.serviceWorker.register('sw.js').catch(function(error) {
    console.warn('mode13: the page will not work offline:', error);
  });
}

// The words of the address's query are the program's arguments:
// index.html?/Q&--square-pixels, index.html?sunset.pcx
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
    Module.addRunDependency('mode13-files');
    FileStore.open().then(loadKeptFiles).catch(function(error) {
      console.warn('mode13: no kept files:', error);
    }).then(function() {
      watchWrites();
      listenToPage();
      keepPageOffline();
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
              '. Press Enter or Start again to start it again; the files are kept.');
    document.getElementById('start-again').hidden = false;
    document.getElementById('start-again').focus();
  },
  // What the text screen shows, for screen readers.
  onText: function(text) {
    document.getElementById('text-screen').textContent = text;
  },
  print: function(text) { console.log(text); },
  printErr: function(text) { console.warn(text); },
};
