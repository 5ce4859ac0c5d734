// The page's own record of what went wrong in it, loaded before its other
// scripts: uncaught errors, promises rejected with no handler, and what the
// scripts report with console.error or console.warn, each as
// { kind, message }, in window.ppiyakPageErrors. The browser tests read it in
// every engine alike, some of whose drivers have no console channel.
"use strict";

(() => {
  const record = [];
  window.ppiyakPageErrors = record;

  const describe = (value) => {
    if (value instanceof Error) return `${value.name}: ${value.message}`;
    if (typeof value === "object" && value !== null) {
      try {
        return JSON.stringify(value);
      } catch {
        return String(value);
      }
    }
    return String(value);
  };

  window.addEventListener("error", (event) => {
    const where = event.filename ? ` (${event.filename}:${event.lineno})` : "";
    record.push({ kind: "error", message: (event.error ? describe(event.error) : event.message) + where });
  });
  window.addEventListener("unhandledrejection", (event) => {
    record.push({ kind: "rejection", message: describe(event.reason) });
  });
  for (const kind of ["error", "warn"]) {
    const report = console[kind];
    console[kind] = function(...values) {
      record.push({ kind: `console.${kind}`, message: values.map(describe).join(" ") });
      return report.apply(this, values);
    };
  }
})();
