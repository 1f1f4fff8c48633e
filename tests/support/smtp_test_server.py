#!/usr/bin/python3
"""A throw-away SMTP server on 127.0.0.1 for the mail tests.

Usage: smtp_test_server.py FOLDER. FOLDER/server.json says how to behave:
  mode: "plain", "starttls" (offers STARTTLS), "tls" (TLS from the first byte),
        "close" (accepts and hangs up at once) or "silent" (accepts and never answers);
  user, password: when both are set, AUTH LOGIN and PLAIN are required and checked;
  mechanism: "LOGIN" or "PLAIN" to offer only that one;
  cert, key: PEM files for the TLS modes.
The credentials come through the file so that they never stand on a command line.
Writes FOLDER/port once it listens, and each message it accepts as FOLDER/received-N.eml
with its envelope in FOLDER/received-N.json. Each login attempt, right or wrong, adds the user
name it gave as one line of FOLDER/logins. Stops by itself after 60 seconds.
"""
import email
import email.policy
import json
import logging
import os
import socket
import ssl
import sys
import threading
import time
import warnings

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

LIFETIME_S = 60


def write_port(folder, port):
    tmp = os.path.join(folder, "port.tmp")
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, os.path.join(folder, "port"))


def decode(raw):
    """The message as a mail reader sees it, read by Python's own parser."""
    message = email.message_from_bytes(raw, policy=email.policy.default)
    parts = {"headers": {k: str(v) for k, v in message.items()}, "html": None,
             "attachments": []}
    for part in message.walk():
        if part.is_multipart():
            continue
        if part.get_content_disposition() == "attachment":
            parts["attachments"].append({
                "filename": part.get_filename(),
                "type": part.get_content_type(),
                "bytes": part.get_payload(decode=True)})
        elif part.get_content_type() == "text/html":
            parts["html"] = part.get_content()
    return parts


class Keeper:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "received-%d" % self.count)
        with open(base + ".eml.tmp", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from, "to": envelope.rcpt_tos,
                       "tls": (session.ssl is not None or
                               server.transport.get_extra_info("ssl_object") is not None),
                       "login": (session.auth_data.login.decode()
                                 if isinstance(session.auth_data, LoginPassword)
                                 else None)}, f)
        with open(base + ".parts.json", "w") as f:
            parts = decode(envelope.original_content or envelope.content)
            for i, attachment in enumerate(parts["attachments"]):
                with open(base + ".attachment-%d" % (i + 1), "wb") as out:
                    out.write(attachment.pop("bytes"))
            json.dump(parts, f)
        os.replace(base + ".eml.tmp", base + ".eml")
        return "250 OK"


def raw_server(folder, mode):
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(4)
    listener.settimeout(LIFETIME_S)
    write_port(folder, listener.getsockname()[1])
    held = []
    end = time.time() + LIFETIME_S
    while time.time() < end:
        try:
            conn, _ = listener.accept()
        except socket.timeout:
            break
        if mode == "close":
            conn.close()
        else:
            held.append(conn)


def main():
    warnings.simplefilter("ignore")
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    folder = sys.argv[1]
    with open(os.path.join(folder, "server.json")) as f:
        config = json.load(f)
    mode = config["mode"]
    if mode in ("close", "silent"):
        raw_server(folder, mode)
        return

    user = config.get("user") or ""
    password = config.get("password") or ""

    def authenticator(server, session, envelope, mechanism, auth_data):
        with open(os.path.join(folder, "logins"), "a") as f:
            given = auth_data.login if isinstance(auth_data, LoginPassword) else b""
            f.write(given.decode(errors="replace") + "\n")
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == user
              and auth_data.password.decode() == password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)

    context = None
    if mode in ("starttls", "tls"):
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(config["cert"], config["key"])

    kwargs = {}
    if user:
        kwargs.update(authenticator=authenticator, auth_required=True,
                      auth_require_tls=False)
        only = config.get("mechanism") or ""
        if only:
            kwargs.update(auth_exclude_mechanism=[m for m in ("LOGIN", "PLAIN") if m != only])
    if mode == "starttls":
        kwargs.update(tls_context=context, require_starttls=False)
    if mode == "tls":
        kwargs.update(ssl_context=context)

    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()
    controller = Controller(Keeper(folder), hostname="127.0.0.1", port=port,
                            ready_timeout=10, **kwargs)
    controller.start()
    write_port(folder, port)
    time.sleep(LIFETIME_S)
    controller.stop()


if __name__ == "__main__":
    main()
