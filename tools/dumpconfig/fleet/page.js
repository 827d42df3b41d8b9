(function () {
  'use strict';
  // The page's data, written once by dumpconfig merge: each field is one view, drawn by the
  // renderer of that name below, in the order of `views`.
  var data = JSON.parse(document.getElementById('data').textContent);
  var main = document.querySelector('main');
  var NOT_REPORTED = 'not reported';
  // Characters that reorder or hide text: a cell holding one is marked, its text kept as it is.
  var HIDDEN = /[\u00AD\u061C\u180E\u200B-\u200F\u202A-\u202E\u2060-\u2064\u2066-\u206F\uFEFF]/g;

  function element(name, attributes, text) {
    var made = document.createElement(name);
    for (var key in attributes) made.setAttribute(key, attributes[key]);
    if (text !== undefined) made.appendChild(isolated(text));
    return made;
  }
  // A text from a report, isolated so that its direction characters cannot reorder what stands
  // beside it.
  function isolated(text) {
    var bdi = document.createElement('bdi');
    bdi.textContent = text;
    var hidden = text.match(HIDDEN);
    if (hidden) {
      bdi.className = 'hidden-characters';
      bdi.title = 'holds invisible or direction characters: ' + hidden.map(function (c) {
        return 'U+' + ('000' + c.charCodeAt(0).toString(16).toUpperCase()).slice(-4);
      }).join(' ');
    }
    return bdi;
  }
  // Only web addresses become links; anything else in a rules file stays text.
  function link(text, address, lang) {
    if (!/^https?:\/\//i.test(address || '')) return isolated(text);
    var a = element('a', { href: address }, text);
    if (lang) a.lang = lang;
    return a;
  }

  // The chart: how many of the machines pass each rule, the rule's name its link.
  function drawRules(rules, section) {
    var list = section.appendChild(element('ol', { id: 'chart' }));
    rules.forEach(function (rule) {
      var item = list.appendChild(element('li', { 'class': 'rule' }));
      item.appendChild(element('span', { 'class': 'label' })).appendChild(link(rule.label, rule.link));
      var bar = item.appendChild(element('span', { 'class': 'bar', 'aria-hidden': 'true' }));
      bar.appendChild(element('span', { 'class': 'bar-pass' })).style.width =
        (rule.judged ? 100 * rule.passed / rule.judged : 0) + '%';
      item.appendChild(element('span', { 'class': 'count' })).textContent =
        rule.passed + ' of ' + rule.judged + ' pass';
    });
  }

  function drawSkipped(files, section) {
    var table = section.appendChild(element('table', { 'class': 'skipped' }));
    var head = table.createTHead().insertRow();
    ['File', 'Reason', 'Detail'].forEach(function (name) {
      head.appendChild(element('th', { scope: 'col' })).textContent = name;
    });
    var body = table.appendChild(document.createElement('tbody'));
    files.forEach(function (file) {
      var row = body.insertRow();
      [file.path, file.reason, file.detail].forEach(function (text) {
        row.insertCell().appendChild(isolated(text));
      });
    });
  }

  // The machines: their failing ones open their reasons.
  function drawMachines(machines, section) {
    drawTable(machines.columns, section, {
      table: 'fleet', prefix: '', noun: 'machines',
      hint: machines.columns.some(function (c) { return c.reasons; }) ?
        'any text of a row; "fail" finds the failing machines' : 'any text of a row' });
  }
  // The changes, a row each: the machine, the setting, the change, its two sides and when.
  function drawChanges(changes, section) {
    drawTable(changes.columns, section, { table: 'changes', prefix: 'changes-', noun: 'changes',
                                          hint: 'any text of a row' });
  }

  // A table drawn only where it is seen, sorted and filtered over the data; `names` gives its id,
  // the prefix of its controls' ids, what its rows are and the filter's hint.
  function drawTable(columns, section, names) {
    var count = columns.length ? columns[0].cells.length : 0;
    columns.forEach(function (column) {
      // A value is a text (null: not reported) or, in a judged column, [text, mark, why].
      column.entries = column.values.map(function (value) {
        var judged = Array.isArray(value);
        var text = judged ? value[0] : value;
        return { text: text, shown: text === null ? NOT_REPORTED : text, mark: judged ? value[1] : '',
                 why: judged ? value[2] : '' };
      });
    });

    var id = names.prefix;
    var controls = section.appendChild(element('div', {
      id: id + 'controls', 'class': 'controls', role: 'search', 'aria-label': 'Filter ' + names.noun }));
    controls.appendChild(element('label', { 'for': id + 'filter' })).textContent = 'Filter ' + names.noun;
    var filter = controls.appendChild(element('input', {
      id: id + 'filter', type: 'search', 'aria-describedby': id + 'filter-hint', autocomplete: 'off' }));
    controls.appendChild(element('span', { id: id + 'filter-hint', 'class': 'hint' })).textContent = names.hint;
    var status = controls.appendChild(element('p', { id: id + 'shown', 'class': 'shown', role: 'status' }));
    var scroller = section.appendChild(element('div', {
      'class': 'scroll', tabindex: '0', role: 'region', 'aria-label': 'Table of ' + names.noun }));
    var table = scroller.appendChild(element('table', {
      id: names.table, 'class': 'rows', 'aria-rowcount': String(count + 1) }));
    var headRow = table.createTHead().insertRow();
    headRow.setAttribute('aria-rowindex', '1');
    var headers = columns.map(function (column, at) {
      var th = headRow.appendChild(element('th', { scope: 'col', 'data-kind': column.kind }));
      // A setting's name may break after its dots.
      var button = th.appendChild(element('button', { type: 'button' }));
      column.name.split(/(?<=\.)/).forEach(function (part, n) {
        if (n > 0) button.appendChild(document.createElement('wbr'));
        button.appendChild(document.createTextNode(part));
      });
      button.addEventListener('click', function () { sortBy(at); });
      return th;
    });
    var body = table.appendChild(document.createElement('tbody'));
    freezeWidths();
    var reasons = columns.some(function (c) { return c.reasons; }) ?
      section.appendChild(element('div', { id: 'reasons', hidden: '' })) : null;

    // Each column as wide as its widest value, once: the rows drawn as the reader scrolls never
    // change the widths, and the table is laid out without measuring its cells.
    function freezeWidths() {
      var style = getComputedStyle(table), em = parseFloat(style.fontSize);
      var measure = document.createElement('canvas').getContext('2d');
      function width(text, font) {
        measure.font = font;
        return measure.measureText(text).width;
      }
      var cellFont = style.fontStyle + ' ' + style.fontWeight + ' ' + style.fontSize + ' ' + style.fontFamily;
      var headFont = 'bold ' + style.fontSize + ' ' + style.fontFamily;
      var mark = width('\u2713\u00A0', cellFont);
      var colgroup = table.insertBefore(document.createElement('colgroup'), table.firstChild);
      var total = 0;
      columns.forEach(function (column) {
        var longest = 0;
        column.entries.forEach(function (e) { longest = Math.max(longest, e.shown.length); });
        var widest = 0, tried = 0;
        for (var i = 0; i < column.entries.length && tried < 16; i++) {
          var text = column.entries[i].shown;
          if (text.length < longest * 0.7) continue;
          tried++;
          widest = Math.max(widest, width(text, cellFont) + (column.entries[i].mark ? mark : 0));
        }
        var words = column.name.split(/\s+|(?<=\.)/).map(function (word) { return width(word, headFont); });
        var heading = Math.max(Math.min(width(column.name, headFont), 12 * em), Math.max.apply(null, words));
        var px = Math.ceil(Math.min(Math.max(widest, heading + 1.5 * em), 36 * em) + em + 2);
        colgroup.appendChild(document.createElement('col')).style.width = px + 'px';
        total += px;
      });
      table.style.width = total + 'px';
      table.classList.add('frozen');
    }

    var order = new Uint32Array(count);  // every row, in the order sorted
    for (var i = 0; i < count; i++) order[i] = i;
    var shown = order;  // those the filter lets through, in that order
    var rowHeight = 0, first = 0, last = 0;

    // Sorting: the distinct values of a column are ranked once, then the rows are counted
    // into place by rank, so ties keep their order and those without a value come last either way.
    var collator = new Intl.Collator(undefined, { numeric: true, sensitivity: 'base' });
    function parts(text) {
      var found = text.match(/\d+/g);
      return found ? found.map(Number) : null;
    }
    function key(kind, text) {
      if (text === null || text === '') return null;
      if (kind === 'number') { var n = Number(text); return isNaN(n) ? null : n; }
      if (kind === 'version') return parts(text);
      return text;
    }
    function compare(kind, a, b) {
      if (kind === 'number') return a - b;
      if (kind === 'version') {
        for (var i = 0; i < Math.max(a.length, b.length); i++) {
          var d = (a[i] || 0) - (b[i] || 0);
          if (d !== 0) return d;
        }
        return 0;
      }
      return collator.compare(a, b);
    }
    function ranks(column) {
      if (column.ranks) return column.ranks;
      var keyed = column.entries.map(function (entry, at) { return { at: at, key: key(column.kind, entry.text) }; });
      var known = keyed.filter(function (k) { return k.key !== null; });
      known.sort(function (x, y) { return compare(column.kind, x.key, y.key); });
      var rank = new Int32Array(keyed.length).fill(-1);
      var next = 0;
      known.forEach(function (k, at) {
        if (at > 0 && compare(column.kind, known[at - 1].key, k.key) !== 0) next++;
        rank[k.at] = next;
      });
      column.rankCount = known.length ? next + 1 : 0;
      column.ranks = rank;
      return rank;
    }
    function sortBy(at) {
      var header = headers[at], column = columns[at];
      var ascending = header.getAttribute('aria-sort') !== 'ascending';
      headers.forEach(function (h) { h.removeAttribute('aria-sort'); });
      header.setAttribute('aria-sort', ascending ? 'ascending' : 'descending');
      var rank = ranks(column), cells = column.cells, places = column.rankCount + 1;
      // Each row's place: its rank that way round, those without a value after all.
      var place = new Int32Array(count);
      var starts = new Uint32Array(places + 1);
      for (var m = 0; m < count; m++) {
        var r = rank[cells[m]];
        place[m] = r < 0 ? places - 1 : ascending ? r : places - 2 - r;
        starts[place[m] + 1]++;
      }
      for (var p = 0; p < places; p++) starts[p + 1] += starts[p];
      var sorted = new Uint32Array(count);
      for (var n = 0; n < count; n++) sorted[starts[place[n]]++] = n;
      order = sorted;
      applyFilter(null);
    }

    // Filtering: which distinct values of each column hold the text, then which rows hold one.
    function lowered(column) {
      if (!column.lower) column.lower = column.entries.map(function (e) { return e.shown.toLowerCase(); });
    }
    var filtered = null;
    function applyFilter(event) {
      var needle = filter.value.trim().toLowerCase();
      if (event && needle === filtered) return;  // a change event after the input already seen
      if (event) scroller.scrollTop = 0;
      filtered = needle;
      if (needle === '') {
        shown = order;
      } else {
        var holds = new Uint8Array(count);
        columns.forEach(function (column) {
          lowered(column);
          var matching = column.lower.map(function (text) { return text.indexOf(needle) >= 0; });
          if (matching.indexOf(true) < 0) return;
          var cells = column.cells;
          for (var m = 0; m < count; m++) if (matching[cells[m]]) holds[m] = 1;
        });
        shown = order.filter(function (m) { return holds[m] === 1; });
      }
      status.textContent = shown.length + ' of ' + count + ' ' + names.noun + ' shown';
      table.setAttribute('aria-rowcount', String(shown.length + 1));
      first = last = 0;
      draw();
    }

    function spacer(height) {
      var row = element('tr', { 'class': 'spacer', 'aria-hidden': 'true' });
      var cell = row.appendChild(element('td', { colspan: String(columns.length) }));
      cell.style.height = height + 'px';
      return row;
    }
    function rowOf(machine, position) {
      var row = element('tr', { 'aria-rowindex': String(position + 2) });
      columns.forEach(function (column) {
        var entry = column.entries[column.cells[machine]];
        var cell = row.appendChild(document.createElement('td'));
        var classes = [];
        if (entry.mark) classes.push(entry.mark);
        if (entry.text === null) classes.push('missing');
        if (column.kind === 'number') classes.push('num');
        if (classes.length) cell.className = classes.join(' ');
        if (entry.why) cell.title = entry.why;
        if (column.reasons && entry.mark === 'fail') {
          var button = cell.appendChild(element('button', { type: 'button', 'class': 'why' }));
          button.appendChild(isolated(entry.shown));
          button.setAttribute('aria-label', entry.shown + ': why');
          button.addEventListener('click', function () { explain(machine); });
        } else {
          cell.appendChild(isolated(entry.shown));
        }
      });
      return row;
    }
    // Draws the rows in sight and some beyond; the rest of the table is two spacers.
    var overscan = 8;
    function draw() {
      if (rowHeight === 0 && shown.length > 0) {
        body.textContent = '';
        body.appendChild(rowOf(shown[0], 0));
        rowHeight = body.rows[0].getBoundingClientRect().height || 24;
      }
      var top = Math.max(0, scroller.scrollTop - table.tHead.offsetHeight);
      var seen = Math.ceil((scroller.clientHeight || 600) / rowHeight);
      var from = Math.max(0, Math.min(Math.floor(top / rowHeight), shown.length - seen) - overscan);
      var to = Math.min(shown.length, from + seen + 2 * overscan);
      if (from === first && to === last && body.rows.length > 0) return;
      first = from;
      last = to;
      var rows = document.createDocumentFragment();
      rows.appendChild(spacer(from * rowHeight));
      for (var p = from; p < to; p++) rows.appendChild(rowOf(shown[p], p));
      rows.appendChild(spacer((shown.length - to) * rowHeight));
      body.textContent = '';
      body.appendChild(rows);
    }
    var pending = false;
    scroller.addEventListener('scroll', function () {
      if (pending) return;
      pending = true;
      requestAnimationFrame(function () { pending = false; draw(); });
    });
    window.addEventListener('resize', function () { first = last = 0; draw(); });

    // A machine's failed rules: the remediation's title, as a link to the rule's page, and the
    // value found.
    function explain(machine) {
      reasons.textContent = '';
      var heading = reasons.appendChild(element('h3', { id: 'reasons-heading', tabindex: '-1' }));
      heading.appendChild(document.createTextNode('Why '));
      heading.appendChild(isolated(columns[0].entries[columns[0].cells[machine]].shown));
      heading.appendChild(document.createTextNode(' fails'));
      var list = reasons.appendChild(element('ul'));
      columns.forEach(function (column) {
        var entry = column.entries[column.cells[machine]];
        if (column.rule === undefined || entry.mark === 'pass') return;
        var rule = data.rules[column.rule];
        var item = list.appendChild(document.createElement('li'));
        item.appendChild(link(entry.why || rule.label, rule.link, rule.language));
        item.appendChild(document.createTextNode(' ('));
        item.appendChild(isolated(rule.label));
        item.appendChild(document.createTextNode(': '));
        item.appendChild(isolated(entry.shown));
        item.appendChild(document.createTextNode(')'));
      });
      reasons.hidden = false;
      heading.focus();
    }

    ['input', 'change', 'search'].forEach(function (event) { filter.addEventListener(event, applyFilter); });
    applyFilter(null);
    // The texts the filter compares, ready before the reader types.
    setTimeout(function () { columns.forEach(lowered); }, 0);
  }

  var views = [
    ['rules', 'Machines passing each rule', drawRules],
    ['machines', 'Machines', drawMachines],
    ['changes', 'Changes', drawChanges],
    ['skipped', 'Skipped files', drawSkipped]
  ];
  views.forEach(function (view) {
    if (data[view[0]] === undefined) return;
    var section = main.appendChild(element('section', { id: view[0] + '-view', 'aria-labelledby': view[0] + '-heading' }));
    section.appendChild(element('h2', { id: view[0] + '-heading' })).textContent = view[1];
    view[2](data[view[0]], section);
  });
})();
