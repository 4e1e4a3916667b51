// The editor's files kept in IndexedDB, one record per file. A tab writes
// only the files it wrote and deletes only the files it deleted, so two open
// tabs never remove each other's work (a mirror of the whole folder would).
'use strict';

var FileStore = (function() {
  var NAME = 'mode13-files';
  var STORE = 'files';
  // Where earlier pages kept the folder as a whole (Emscripten's IDBFS).
  var OLD_NAME = '/files';
  var OLD_STORE = 'FILE_DATA';

  function request(r) {
    return new Promise(function(resolve, reject) {
      r.onsuccess = function() { resolve(r.result); };
      r.onerror = function() { reject(r.error); };
    });
  }

  function done(transaction) {
    return new Promise(function(resolve, reject) {
      transaction.oncomplete = function() { resolve(); };
      transaction.onerror = transaction.onabort = function() { reject(transaction.error); };
    });
  }

  // The old database's files, read once; nothing when there is none.
  function oldFiles() {
    if (!indexedDB.databases) return Promise.resolve([]);
    return indexedDB.databases().then(function(list) {
      if (!list.some(function(db) { return db.name === OLD_NAME; })) return [];
      return request(indexedDB.open(OLD_NAME)).then(function(db) {
        if (!db.objectStoreNames.contains(OLD_STORE)) { db.close(); return []; }
        var store = db.transaction(OLD_STORE, 'readonly').objectStore(OLD_STORE);
        return Promise.all([request(store.getAllKeys()), request(store.getAll())]).then(function(r) {
          db.close();
          var prefix = OLD_NAME + '/';
          return r[0].map(function(key, i) {
            var entry = r[1][i];
            if (String(key).indexOf(prefix) !== 0 || !entry || !entry.contents) return null;
            var name = String(key).substring(prefix.length);
            if (!name || name.indexOf('/') >= 0) return null;
            return {name: name, bytes: new Uint8Array(entry.contents), written: false};
          }).filter(Boolean);
        });
      });
    }).catch(function() { return []; });
  }

  function Store(db) {
    this.db = db;
    this.queue = Promise.resolve();
    this.pending = 0;
  }

  // Every file kept: [{name, bytes, written}].
  Store.prototype.all = function() {
    if (!this.db) return Promise.resolve([]);
    return request(this.db.transaction(STORE, 'readonly').objectStore(STORE).getAll());
  };

  // Changes go one after another, in the order this tab made them.
  Store.prototype.change = function(apply) {
    var self = this;
    if (!self.db) return Promise.resolve();
    ++self.pending;
    self.queue = self.queue.then(function() {
      var transaction = self.db.transaction(STORE, 'readwrite');
      apply(transaction.objectStore(STORE));
      return done(transaction);
    }).catch(function(error) {
      console.warn('mode13: a file could not be kept:', error);
    }).then(function() { --self.pending; });
    return self.queue;
  };

  Store.prototype.put = function(name, bytes, written) {
    var copy = new Uint8Array(bytes);
    return this.change(function(store) { store.put({name: name, bytes: copy, written: !!written}); });
  };

  Store.prototype.remove = function(name) {
    return this.change(function(store) { store.delete(name); });
  };

  // Resolves once every change made so far is stored.
  Store.prototype.settled = function() { return this.queue; };

  // Resolves to a store; one that keeps nothing where the browser gives no
  // IndexedDB (some keep none for pages opened from a file).
  function open() {
    var opening;
    try {
      var r = indexedDB.open(NAME, 1);
      r.onupgradeneeded = function() {
        r.result.createObjectStore(STORE, {keyPath: 'name'});
      };
      opening = request(r);
    } catch (e) {
      opening = Promise.reject(e);
    }
    return opening.then(function(db) {
      var store = new Store(db);
      return store.all().then(function(files) {
        if (files.length > 0) return store;
        // A first start after the whole-folder store: its files move here.
        return oldFiles().then(function(old) {
          old.forEach(function(file) { store.put(file.name, file.bytes, false); });
          return store;
        });
      });
    }, function(error) {
      console.warn('mode13: files are not kept in this browser:', error);
      return new Store(null);
    });
  }

  return {open: open};
})();
