// The debug server's page: the console, project facts, developer buttons and the scene tree,
// through the server's GET routes; commands that change the game go by POST. A server bound
// beyond loopback wants the token the page was opened with (?token=...) on every call.
(function () {
  "use strict";

  const output = document.getElementById("output");
  const command = document.getElementById("command");
  let historyIndex = -1;

  const token = new URLSearchParams(window.location.search).get("token");

  function request(path, method) {
    const headers = token ? { "X-Debug-Token": token } : {};
    return fetch(path, { cache: "no-store", method: method, headers: headers }).then(function (r) {
      if (!r.ok) throw new Error(path + " answered " + r.status);
      return r.text();
    });
  }
  function get(path) { return request(path, "GET"); }
  function post(path) { return request(path, "POST"); }

  // The console keeps its text as HTML fragments it has escaped itself.
  function refreshOutput() {
    return get("console/out").then(function (text) {
      const atBottom = output.scrollTop + output.clientHeight >= output.scrollHeight - 4;
      output.innerHTML = text;
      if (atBottom) output.scrollTop = output.scrollHeight;
    }).catch(function () {});
  }

  // The server decodes the command once more, so it is encoded twice.
  function param(text) { return encodeURIComponent(encodeURIComponent(text)); }

  function run(line) {
    historyIndex = -1;
    return post("console/run?command=" + param(line)).then(refreshOutput);
  }

  document.getElementById("prompt").addEventListener("submit", function (e) {
    e.preventDefault();
    const line = command.value;
    command.value = "";
    if (line.trim() !== "") run(line);
  });

  command.addEventListener("keydown", function (e) {
    if (e.key === "Tab") {
      e.preventDefault();
      get("console/complete?command=" + encodeURIComponent(command.value)).then(function (text) {
        if (text !== "") command.value = text;
        refreshOutput();
      });
    } else if (e.key === "ArrowUp" || e.key === "ArrowDown") {
      e.preventDefault();
      const next = e.key === "ArrowUp" ? historyIndex + 1 : historyIndex - 1;
      if (next < 0) { historyIndex = -1; command.value = ""; return; }
      get("console/commandHistory?index=" + next).then(function (text) {
        if (text === "") return;
        historyIndex = next;
        command.value = text;
      });
    }
  });

  function refreshInfo() {
    get("project/info").then(function (text) {
      const info = JSON.parse(text);
      const list = document.getElementById("info");
      list.textContent = "";
      Object.keys(info).forEach(function (key) {
        const dt = document.createElement("dt");
        dt.textContent = key;
        const dd = document.createElement("dd");
        dd.textContent = info[key];
        list.append(dt, dd);
      });
    }).catch(function () {});
  }

  function refreshButtons() {
    get("debugButtons/getFunctions").then(function (text) {
      const pane = document.getElementById("buttons");
      pane.textContent = "";
      text.split("\n").filter(Boolean).forEach(function (line) {
        const name = line.slice(0, line.indexOf("["));
        const params = line.slice(line.indexOf("[") + 1, line.lastIndexOf("]"));
        const button = document.createElement("button");
        button.type = "button";
        button.textContent = line;
        button.addEventListener("click", function () {
          let call = name;
          if (params !== "") {
            const value = window.prompt(name + " (" + params + ")");
            if (value === null) return;
            call += "," + value;
          }
          post("debugButtons/callFunction?command=" + param(call)).then(refreshOutput).catch(function () {});
        });
        pane.append(button);
      });
    }).catch(function () {});
  }

  function treeNode(item) {
    const li = document.createElement("li");
    li.textContent = item.Name;
    if (!item.Active) li.className = "inactive";
    if (item.Children.length) {
      const ul = document.createElement("ul");
      item.Children.forEach(function (child) { ul.append(treeNode(child)); });
      li.append(ul);
    }
    return li;
  }

  function refreshTree() {
    get("heirarchy/out").then(function (text) {
      const tick = JSON.parse(text);
      const tree = document.getElementById("tree");
      tree.textContent = "";
      if (tick.sceneGraph) JSON.parse(tick.sceneGraph).Children.forEach(function (item) { tree.append(treeNode(item)); });
    }).catch(function () {});
  }
  document.getElementById("refresh-tree").addEventListener("click", refreshTree);

  function refreshTick() {
    get("project/tick").then(function (text) {
      document.getElementById("alive").textContent = "up " + JSON.parse(text).TimeAlive.split(".")[0];
    }).catch(function () {});
  }

  refreshInfo();
  refreshButtons();
  refreshTree();
  refreshOutput();
  setInterval(refreshOutput, 1000);
  setInterval(refreshTick, 1000);
})();
