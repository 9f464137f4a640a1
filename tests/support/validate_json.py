#!/usr/bin/env python3
"""Validates JSON documents against a JSON Schema, the draft the schema names, formats included.
Usage: validate_json.py SCHEMA DOCUMENT... Exit code 0 when every document is valid, 1 when one is not (each
error printed), 77 when the validator (python3-jsonschema) is missing."""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed", file=sys.stderr)
    sys.exit(77)


def main():
    with open(sys.argv[1], encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    validator_class = jsonschema.validators.validator_for(schema)
    validator_class.check_schema(schema)
    validator = validator_class(schema, format_checker=validator_class.FORMAT_CHECKER)
    failed = False
    for path in sys.argv[2:]:
        try:
            with open(path, encoding="utf-8") as document_file:
                document = json.load(document_file)
        except (OSError, ValueError) as error:
            print(f"{path}: not a JSON document: {error}")
            failed = True
            continue
        for error in sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path)):
            print(f"{path}: {'/'.join(map(str, error.absolute_path))}: {error.message}")
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
