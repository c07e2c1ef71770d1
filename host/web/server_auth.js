// The sign-in page's script: the address's token (in its fragment, which
// never reaches a server) is posted once for the session cookie, taken out
// of the address bar, and the page is loaded again, now with the cookie.
const token = new URLSearchParams(location.hash.slice(1)).get("token");
const why = document.getElementById("why");
if (token) {
  history.replaceState(null, "", location.pathname + location.search);
  // The answer is read to its end before the page goes: a request still
  // open would be cut off by the reload.
  fetch("/auth", { method: "POST", body: token, credentials: "same-origin" }).then(
    async (answer) => {
      await answer.text();
      if (answer.ok) location.reload();
      else why.textContent = "This address's token is not the server's: open the address that orvex serve printed.";
    },
    () => {
      why.textContent = "The server does not answer.";
    },
  );
}
