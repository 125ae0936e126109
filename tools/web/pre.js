// The browser's side of the game that is plain script, linked in ahead of
// the program (--pre-js) and asked by src/platform/platform_web.cpp:
//   Module.keldrumFiles    the media, fetched as the game asks for them;
//   Module.keldrumStorage  the player's files in the browser's storage.
// The page gives Module.keldrumMedia, the game's media files as
// [path, bytes, needed before the start] rows in the order they are wanted (batch by batch), and
// may give Module.keldrumNoStorage(reason), told once when the browser
// keeps nothing.

Module['keldrumFiles'] = (function () {
    // Files the game asks for go first, a few at a time; the rest are
    // fetched meanwhile, fewer at once, in the page's order. Until the
    // title is up (fetchTheRest) only what is needed before the start and
    // what the game asks for come, one asked file at a time, so the title's
    // own have the line to themselves.
    var AskedAtOnce = 4;
    var RestAtOnce = 2;
    var list = Module['keldrumMedia'] || [];
    var known = Object.create(null);  // path -> 'waiting', 'fetching' or 'in'
    var listed = Object.create(null);  // path -> bytes
    var neededFirst = Object.create(null);  // read before the program starts
    var first = [];
    var asked = [];
    var rest = [];
    var restToo = false;
    var running = 0;
    var progress = { fetched: 0, total: 0 };

    function nameOf(path) {
        path = String(path);
        while (path.charAt(0) === '/') path = path.slice(1);
        while (path.indexOf('./') === 0) path = path.slice(2);
        return path;
    }

    function fetchOne(path) {
        known[path] = 'fetching';
        running++;
        fetch(encodeURI(path)).then(function (response) {
            if (!response.ok) throw new Error(path + ': ' + response.status);
            return response.arrayBuffer();
        }).then(function (bytes) {
            FS.writeFile('/' + path, new Uint8Array(bytes));
            progress.fetched += bytes.byteLength;
        }, function (problem) {
            // No placeholder is left: the game finds the file missing.
            console.warn('keldrum: ' + problem);
            try { FS.unlink('/' + path); } catch (e) {}
        }).then(function () {
            known[path] = 'in';
            running--;
            if (neededFirst[path]) removeRunDependency('keldrum ' + path);
            next();
        });
    }

    function next() {
        for (;;) {
            [asked, first, rest].forEach(function (queue) {
                while (queue.length && known[queue[0]] !== 'waiting') queue.shift();
            });
            var queue = asked.length ? asked : restToo ? rest : first;
            var limit = !asked.length ? RestAtOnce : restToo ? AskedAtOnce : 1;
            if (!queue.length || running >= limit) return;
            fetchOne(queue.shift());
        }
    }

    return {
        // Lays every file out as an empty placeholder and starts fetching.
        start: function () {
            list.forEach(function (entry) {
                var path = nameOf(entry[0]);
                var folder = path.lastIndexOf('/') > 0 ? '/' + path.slice(0, path.lastIndexOf('/')) : '/';
                FS.mkdirTree(folder);
                FS.writeFile('/' + path, new Uint8Array(0));
                known[path] = 'waiting';
                listed[path] = entry[1];
                rest.push(path);
                if (entry[2]) {
                    neededFirst[path] = true;
                    first.push(path);
                    addRunDependency('keldrum ' + path);
                }
                progress.total += entry[1];
            });
            next();
        },
        // -1: no file of the page's; 0: still to come; 1: in (or failed).
        state: function (path) {
            var state = known[nameOf(path)];
            return state === undefined ? -1 : state === 'in' ? 1 : 0;
        },
        bytes: function (path) {
            var bytes = listed[nameOf(path)];
            return bytes === undefined ? -1 : bytes;
        },
        fetchTheRest: function () {
            restToo = true;
            next();
        },
        want: function (path) {
            path = nameOf(path);
            if (known[path] !== 'waiting') return;
            asked.push(path);
            next();
        },
        progress: progress,
        // Every file fetched (or failed): for the bench, which times the game's answers once the batches are in.
        allIn: function () {
            return Object.keys(known).every(function (path) { return known[path] === 'in'; });
        },
    };
})();

Module['keldrumStorage'] = (function () {
    var Kept = '/home/web_user';
    var changed = false;
    var refused = false;
    var saving = null;  // the last save asked for, until it is done

    function under(path) { return typeof path === 'string' && path.indexOf(Kept + '/') === 0; }

    function refuse(problem) {
        if (refused) return;
        refused = true;
        console.warn('keldrum: the browser keeps no files: ' + problem);
        if (Module['keldrumNoStorage']) Module['keldrumNoStorage'](String(problem));
    }

    // Every change of a kept file goes through one of these.
    function watch() {
        function wrap(name, pathOf) {
            var original = FS[name];
            FS[name] = function () {
                if (under(pathOf(arguments))) changed = true;
                return original.apply(FS, arguments);
            };
        }
        wrap('write', function (a) { return a[0] && a[0].path; });
        wrap('rename', function (a) { return a[0]; });
        wrap('unlink', function (a) { return a[0]; });
        wrap('rmdir', function (a) { return a[0]; });
        wrap('truncate', function (a) { return a[0]; });
        wrap('ftruncate', function (a) { var s = FS.getStream(a[0]); return s && s.path; });
    }

    return {
        // Mounts the storage on $HOME and reads what it holds before the
        // program starts.
        start: function () {
            FS.mkdirTree(Kept);
            watch();
            try {
                FS.mount(IDBFS, {}, Kept);
            } catch (e) {
                refuse(e);
                return;
            }
            addRunDependency('keldrum-storage');
            FS.syncfs(true, function (problem) {
                if (problem) refuse(problem);
                removeRunDependency('keldrum-storage');
            });
        },
        changed: function () { return changed && !refused; },
        // Puts the files as they are now into the storage, after the save
        // still under way if there is one; the game goes on meanwhile.
        save: function () {
            changed = false;
            var mine = (saving || Promise.resolve()).then(function () {
                return new Promise(function (resolve) {
                    FS.syncfs(false, function (problem) {
                        if (problem) refuse(problem);
                        resolve();
                    });
                });
            });
            saving = mine;
            mine.then(function () { if (saving === mine) saving = null; });
        },
        saving: function () { return saving !== null; },
        whenSaved: function () { return saving || Promise.resolve(); },
    };
})();

Module['preRun'] = [].concat(Module['preRun'] || [], [function () {
    Module['keldrumFiles'].start();
    Module['keldrumStorage'].start();
    // ?presentlog: the game's log of presses and presents (KELDRUM_PRESENT_LOG
    // on the desktop) goes to the console, where tests/web/web_bench.js reads it.
    if (typeof location !== 'undefined' && new URLSearchParams(location.search).has('presentlog'))
        ENV['KELDRUM_PRESENT_LOG'] = '/dev/stdout';
}]);
