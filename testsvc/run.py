#!/usr/bin/env python3
"""The local Zelvo test service: speaks the XMI protocol over HTTP and HTTPS on 127.0.0.1.

  run.py serve [--port P] [--db FILE] --state-dir DIR   run in the foreground
  run.py start [--port P] [--db FILE] --state-dir DIR   run in the background, return once it listens
  run.py stop --state-dir DIR                           stop the service that start left running

The state file DIR/testsvc.txt tells clients where the service is: "port=", "pid=" and "ca_der=" (the
test CA, in DER form, that clients must trust for HTTPS) lines.
"""
import argparse
import http.client
import os
import signal
import subprocess
import sys
import time
import urllib.request

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from certs import make_certificates  # noqa: E402
from server import Server, Service  # noqa: E402
from store import Store  # noqa: E402

STATE_FILE = "testsvc.txt"


def read_state(state_dir):
    with open(os.path.join(state_dir, STATE_FILE)) as f:
        return dict(line.strip().split("=", 1) for line in f if "=" in line)


def serve(args):
    os.makedirs(args.state_dir, exist_ok=True)
    certificate, key, ca_der = make_certificates(os.path.join(args.state_dir, "certs"))
    store = Store(args.db)
    server = Server(args.port, None, certificate, key)
    port = server.server_address[1]
    server.service = Service(store, f"127.0.0.1:{port}")
    state = os.path.join(args.state_dir, STATE_FILE)
    with open(state + ".new", "w") as f:
        f.write(f"port={port}\npid={os.getpid()}\nca_der={ca_der}\n")
    os.replace(state + ".new", state)
    print(f"port={port}", flush=True)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    try:
        server.serve_forever(poll_interval=0.2)
    finally:
        server.server_close()
        try:
            os.remove(state)
        except FileNotFoundError:
            pass


def start(args):
    os.makedirs(args.state_dir, exist_ok=True)
    state = os.path.join(args.state_dir, STATE_FILE)
    if os.path.exists(state):
        stop(args)
    log = open(os.path.join(args.state_dir, "testsvc.log"), "w")
    process = subprocess.Popen(
        [sys.executable, os.path.abspath(__file__), "serve", "--port", str(args.port), "--db", args.db,
         "--state-dir", args.state_dir], stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        if process.poll() is not None:
            sys.exit(f"the test service ended at start; see {log.name}")
        if os.path.exists(state) and read_state(args.state_dir).get("pid") == str(process.pid):
            print(open(state).read(), end="")
            return
        time.sleep(0.1)
    process.terminate()
    sys.exit("the test service did not start within 60 s")


def stop(args):
    try:
        state = read_state(args.state_dir)
    except FileNotFoundError:
        return
    pid = int(state["pid"])
    try:
        urllib.request.urlopen(
            urllib.request.Request(f"http://127.0.0.1:{state['port']}/control/shutdown", data=b"",
                                   method="POST"), timeout=10).read()
    except (OSError, http.client.HTTPException):
        pass  # the service may be gone before its answer is complete
    for _ in range(100):
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            return
        time.sleep(0.1)
    os.kill(pid, signal.SIGTERM)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=("serve", "start", "stop"))
    parser.add_argument("--port", type=int, default=0, help="port to listen on; 0 lets the system choose")
    parser.add_argument("--db", default=":memory:", help="sqlite3 database file that keeps the state")
    parser.add_argument("--state-dir", required=True, help="folder for the state file, certificates and log")
    args = parser.parse_args()
    {"serve": serve, "start": start, "stop": stop}[args.command](args)


if __name__ == "__main__":
    main()
