// Tells the server of what the page met: each turn of the wheel and each click, with whether the
// browser made it as the person's own input (isTrusted), where the scrolling settled, a jump to a
// fragment, and the page's load. The server's log of requests is the record: "/seen?event=...".
(() => {
  const page = encodeURIComponent(location.pathname);
  const tell = (what, more) => {
    fetch('/seen?event=' + what + more + '&page=' + page, { keepalive: true }).catch(() => {});
  };
  let lastWheel = -Infinity;
  addEventListener('wheel', e => {
    // One record a turn: a turn of the wheel comes as several events.
    if (e.timeStamp - lastWheel > 300) tell('wheel', '&trusted=' + e.isTrusted);
    lastWheel = e.timeStamp;
  }, { passive: true, capture: true });
  addEventListener('click', e => tell('click', '&trusted=' + e.isTrusted), { capture: true });
  let settle;
  addEventListener('scroll', () => {
    clearTimeout(settle);
    settle = setTimeout(() => tell('scroll', '&y=' + Math.round(scrollY)), 200);
  });
  addEventListener('hashchange', () => tell('fragment', ''));
  addEventListener('load', () => tell('load', ''));
  // The link to another origin: the same server under the loopback's other name, so that its
  // request, were it ever followed, shows in the same log as "/elsewhere.html".
  const other = document.getElementById('elsewhere');
  if (other) {
    const host = location.hostname === 'localhost' ? '127.0.0.1' : 'localhost';
    other.href = location.protocol + '//' + host + ':' + location.port + '/elsewhere.html';
  }
})();
