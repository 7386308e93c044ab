#!/usr/bin/env python3
"""Checks JSON files against the project schema with python3-jsonschema (draft 7).

Usage: json_schema_check.py SCHEMA FILE...
Prints one line per file: "OK FILE" or "FAIL FILE: PATH: MESSAGE" (its first error by path).
Exits 2 when the schema itself is not a valid draft-7 schema or jsonschema is missing.
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed (scripts/setup.sh installs it)")
    sys.exit(2)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        schema = json.load(f)
    try:
        jsonschema.Draft7Validator.check_schema(schema)
    except jsonschema.exceptions.SchemaError as e:
        print("schema is invalid:", e.message)
        sys.exit(2)
    validator = jsonschema.Draft7Validator(schema)
    for name in sys.argv[2:]:
        with open(name, encoding="utf-8-sig") as f:
            document = json.load(f)
        errors = sorted(validator.iter_errors(document), key=lambda e: [str(p) for p in e.absolute_path])
        if not errors:
            print("OK", name)
            continue
        # The most specific error tells what is wrong (an if/then names the payload's own key).
        error = max(errors, key=lambda e: len(e.absolute_path))
        best = jsonschema.exceptions.best_match([error]) or error
        path = "/".join(str(p) for p in best.absolute_path)
        print("FAIL {}: {}: {}".format(name, path, best.message))


if __name__ == "__main__":
    main()
